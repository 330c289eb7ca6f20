#pragma once
// Reading a file the operator chose (a backup, an import list): only a
// regular file, and never more than its limit and one byte, whatever its
// size said a moment before.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.hpp"

namespace zuna::desktop {

struct ChosenFileFailure {
  // None when the file holds more than the limit.
  std::optional<IoError> error;
};

std::expected<std::string, ChosenFileFailure> read_chosen_file(FileSystem& files, const std::filesystem::path& path,
                                                               std::uint64_t limit);

}  // namespace zuna::desktop
