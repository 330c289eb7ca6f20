#pragma once
// Writing an exported file the operator chose: the text goes to the chosen
// name with ".tmp" appended, reaches the disk, and only then takes the
// target's place, so an earlier file of that name is never left cut short.

#include <filesystem>
#include <string_view>

#include "platform/file_system.hpp"

namespace zuna::desktop {

// The chosen name with ".tmp" appended.
std::filesystem::path temporary_beside(const std::filesystem::path& target);

// On failure the target is as it was and the temporary file is gone.
IoStatus write_file_replacing(FileSystem& files, const std::filesystem::path& target, std::string_view text);

}  // namespace zuna::desktop
