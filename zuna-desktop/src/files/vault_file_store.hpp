#pragma once
// The vault file on disk: the one way from one to a locked vault for each
// way the program reads a file, and the one PersistCallback, which writes a
// sealed file over the program's vault file and keeps the previous version
// as ".bak".

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.hpp"
#include "zuna/file_limits.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop {

inline constexpr const char* kVaultFileName = "zuna.json";
inline constexpr std::string_view kOldFormatText = "Bu eski zuna dosyası (format 1) — desteklenmiyor, yedekten kur.";

// The program's own vault file, read, parsed and validated into a locked
// vault on `clock`.
Result<Vault> open_vault_file(FileSystem& files, const std::filesystem::path& path, const Clock& clock);

// Where the way from a chosen file to a locked vault stopped; the copy check
// words each step itself.
enum class VaultFileStep { Read, Parse, Validate };

struct VaultFileFailure {
  VaultFileStep step = VaultFileStep::Read;
  VaultError error;  // as the program reports it elsewhere
  // Read: the file system's error; none when the file holds more than the
  // limit.
  std::optional<IoError> read_error;
};

struct ChosenVaultFile {
  Vault vault;
  std::string sha256_hex;  // of the bytes read, for the copy's stamp
};

// A vault file the operator chose, such as a backup or a copy in the
// backup folder: read as a chosen file (only a regular file, bounded).
std::expected<ChosenVaultFile, VaultFileFailure> open_chosen_vault_file(FileSystem& files,
                                                                       const std::filesystem::path& path,
                                                                       const Clock& clock);

// What the program's own vault file holds, not validated: for a look at the
// file only, for no vault is made of it but by open_locked_vault.
Result<VaultFileV2> read_vault_file(FileSystem& files, const std::filesystem::path& path);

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
