#pragma once
// The folder that holds every file of the program.

#include <filesystem>
#include <optional>
#include <string>

namespace zuna::desktop {

inline constexpr const char* kDataFolderName = ".zarvel";

// `.zarvel` under APPDATA when it is set (even to an empty value), else under
// HOME, else under the temporary folder.
std::filesystem::path data_folder_under(const std::optional<std::filesystem::path>& appdata,
                                        const std::optional<std::filesystem::path>& home,
                                        const std::filesystem::path& temporary);

// Computed afresh from the environment; does not create the folder.
std::filesystem::path data_folder();

// The text that keeps the program from using a data folder that another
// user owns or that others may write in; none for the user's own folder or
// one not made yet.
std::optional<std::string> data_folder_refusal(const std::filesystem::path& folder);

}  // namespace zuna::desktop
