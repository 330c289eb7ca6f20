#pragma once
// The environment the program was started in.

#include <filesystem>
#include <optional>

namespace zuna::desktop {

// The variable's value as a path; present even when it is empty.
std::optional<std::filesystem::path> environment_path(const char* name);

std::filesystem::path temporary_folder();

}  // namespace zuna::desktop
