#pragma once
// The folder that holds every file of the program.

#include <filesystem>
#include <optional>

namespace zuna::desktop {

inline constexpr const char* kDataFolderName = ".zarvel";

// `.zarvel` under APPDATA when it is set (even to an empty value), else under
// HOME, else under the temporary folder.
std::filesystem::path data_folder_under(const std::optional<std::filesystem::path>& appdata,
                                        const std::optional<std::filesystem::path>& home,
                                        const std::filesystem::path& temporary);

// Computed afresh from the environment; does not create the folder.
std::filesystem::path data_folder();

}  // namespace zuna::desktop
