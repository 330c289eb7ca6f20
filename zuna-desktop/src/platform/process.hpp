#pragma once
// The running process: its id as other programs see it, its arguments and
// its executable.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace zuna::desktop {

std::uint32_t current_process_id() noexcept;

// The command-line arguments as UTF-8, the program's own path first; an
// argument that is not valid Unicode is empty.
std::vector<std::string> program_arguments(int argc, char** argv);

// The running executable's full path, or the system's error text.
std::expected<std::filesystem::path, std::string> current_executable();

}  // namespace zuna::desktop
