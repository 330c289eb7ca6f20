#pragma once
// One copy of the vault file into the backup folder, proved to have reached
// the disk: flushed, read back and compared with the vault file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "platform/file_system.hpp"
#include "zuna/file_limits.hpp"

namespace zuna::desktop {

// "zarvel-kopya-" + local "%Y-%m-%d-%H%M%S" + ".json"; a time outside the
// four-digit years is written in plain decimal.
std::string vault_copy_file_name(std::int64_t unix_seconds);

struct VaultCopy {
  std::filesystem::path path;
  std::string sha256_hex;  // of the bytes read back
};

// The error is the Turkish text for the operator. The folder is not created
// and an existing copy of the same name is never overwritten.
std::expected<VaultCopy, std::string> copy_vault_to_folder(FileSystem& files, const std::filesystem::path& vault,
                                                           const std::filesystem::path& folder,
                                                           std::int64_t unix_seconds);

}  // namespace zuna::desktop
