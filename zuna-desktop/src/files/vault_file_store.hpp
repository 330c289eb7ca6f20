#pragma once
// The vault file on disk: reading one into a VaultFileV2, and the one
// PersistCallback, which writes a sealed file over the program's vault file
// and keeps the previous version as ".bak".

#include <cstdint>
#include <filesystem>

#include "platform/file_system.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop {

inline constexpr std::uint64_t kMaxVaultFileBytes = 5242880;
inline constexpr const char* kVaultFileName = "zuna.json";
inline constexpr std::string_view kOldFormatText = "Bu eski zuna dosyası (format 1) — desteklenmiyor, yedekten kur.";

// Not validated: callers run validate_vault_file next.
Result<VaultFileV2> read_vault_file(FileSystem& files, const std::filesystem::path& path);
// The same for a vault file the operator chose, such as a backup: read as a
// chosen file (only a regular file, bounded).
Result<VaultFileV2> read_chosen_vault_file(FileSystem& files, const std::filesystem::path& path);

Status write_vault_file(FileSystem& files, const std::filesystem::path& path, const VaultFileV2& file);

// The persist callback the screens make around the App's vault path.
class VaultFileStore final : public PersistCallback {
 public:
  VaultFileStore(FileSystem& files, std::filesystem::path target) : files_(files), target_(std::move(target)) {}
  Status persist(const VaultFileV2& file) override { return write_vault_file(files_, target_, file); }

 private:
  FileSystem& files_;
  std::filesystem::path target_;
};

}  // namespace zuna::desktop
