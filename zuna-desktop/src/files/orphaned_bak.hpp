#pragma once
// The previous vault file left without a vault file beside it. The first
// save of a new vault would be followed by a second that replaces
// `zuna.json.bak`, so before the first one it is moved aside for good.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/file_system.hpp"

namespace zuna::desktop {

// Moves `zuna.json.bak` beside the vault file to `zuna.json.bak-<seconds>`,
// or with "-2", "-3" … after it while that name is taken. Gives back where
// it went, none when there was no ".bak".
IoResult<std::optional<std::filesystem::path>> move_orphaned_bak_aside(FileSystem& files,
                                                                       const std::filesystem::path& vault_path,
                                                                       std::int64_t unix_seconds);

}  // namespace zuna::desktop
