#pragma once
// Reading a whole file, in the two ways the program reads one: a file of
// its own in the data folder (the vault file, the audit log, the settings,
// the backup marker, the bridge file and their previous versions), and a
// file the operator chose (a backup, an import list). Either way only a
// regular file is read, opened without waiting: a pipe, a device or a
// folder, which could block the window or never end, is refused with
// "normal bir dosya değil". Never more than the limit and one byte is read,
// whatever the file's size said a moment before.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.hpp"

namespace zuna::desktop {

struct FileReadFailure {
  // None when the file holds more than the limit.
  std::optional<IoError> error;
};

std::expected<std::string, FileReadFailure> read_own_file(FileSystem& files, const std::filesystem::path& path,
                                                          std::uint64_t limit);

std::expected<std::string, FileReadFailure> read_chosen_file(FileSystem& files, const std::filesystem::path& path,
                                                             std::uint64_t limit);

}  // namespace zuna::desktop
