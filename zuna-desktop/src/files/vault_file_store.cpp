#include "files/vault_file_store.hpp"

#include "files/file_reads.hpp"
#include "files/durable_write.hpp"
#include "files/path_text.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/keys.hpp"

namespace zuna::desktop {
namespace {

std::unexpected<VaultError> storage(std::string_view prefix, const IoError& error) {
  return std::unexpected(VaultError::storage(std::string(prefix) + error.text));
}

// A JSON object whose "format" member is the unsigned integer 1, and
// nothing after it but white space.
bool is_format_one_file(std::string_view text) {
  json::Reader reader(text);
  auto type = reader.peek();
  if (!type || *type != json::Type::Object || !reader.begin_object()) return false;
  bool format_one = false;
  std::string key;
  for (;;) {
    // The loop runs through the whole object, so broken JSON after "format" still gives false.
    // With a repeated "format" the last one decides.
    auto more = reader.next_key(key);
    if (!more) return false;
    if (!*more) break;
    const std::size_t start = reader.position();
    if (!reader.skip_value()) return false;
    if (key == "format") {
      std::string_view value = text.substr(start, reader.position() - start);
      // The slice can begin with white space, as in " 1", which is cut to "1". The min keeps the
      // cut within the slice when nothing but white space is found.
      value.remove_prefix(std::min(value.find_first_not_of(" \t\r\n"), value.size()));
      // No other JSON spelling ("1.0", "1e0") is an unsigned integer.
      format_one = value == "1";
    }
  }
  return format_one && reader.finish().has_value();
}

constexpr std::string_view kUnreadable = "zuna okunamadı: ";

// The check for format 1 runs only after the normal parse has failed, and serves to pick the
// error: an old file is named as such, anything else is reported as tampered.
Result<VaultFileV2> parse_vault_file_text(std::string_view text) {
  if (auto file = deserialize_vault_file(text)) return std::move(*file);
  if (is_format_one_file(text)) return std::unexpected(VaultError::invalid_format(std::string(kOldFormatText)));
  return std::unexpected(VaultError::tampered());
}

// A file over the limit is no file the program wrote.
VaultFileFailure read_failure(std::optional<IoError> error) {
  if (!error) return {VaultFileStep::Read, VaultError::tampered(), std::nullopt};
  return {VaultFileStep::Read, storage(kUnreadable, *error).error(), std::move(error)};
}

std::expected<VaultFileV2, VaultFileFailure> parse_read_text(const std::expected<std::string, FileReadFailure>& text) {
  if (!text) return std::unexpected(read_failure(text.error().error));
  auto file = parse_vault_file_text(*text);
  if (!file) return std::unexpected(VaultFileFailure{VaultFileStep::Parse, std::move(file).error(), std::nullopt});
  return std::move(*file);
}

std::expected<Vault, VaultFileFailure> open_read_text(const std::expected<std::string, FileReadFailure>& text,
                                                      const Clock& clock) {
  auto file = parse_read_text(text);
  if (!file) return std::unexpected(std::move(file).error());
  auto vault = open_locked_vault(std::move(*file), clock);
  if (!vault) return std::unexpected(VaultFileFailure{VaultFileStep::Validate, std::move(vault).error(), std::nullopt});
  return std::move(*vault);
}

// The data folder's own file: one over the limit is refused before a byte
// of it is read.
std::optional<VaultFileFailure> check_own_file_size(FileSystem& files, const std::filesystem::path& path) {
  auto info = files.metadata(path);
  if (!info) return read_failure(std::move(info).error());
  if (info->size > kMaxFileBytes) return read_failure(std::nullopt);
  return std::nullopt;
}

}  // namespace

Result<Vault> open_vault_file(FileSystem& files, const std::filesystem::path& path, const Clock& clock) {
  if (auto refused = check_own_file_size(files, path)) return std::unexpected(std::move(refused->error));
  // It may have grown since its size was read.
  auto vault = open_read_text(read_own_file(files, path, kMaxFileBytes), clock);
  if (!vault) return std::unexpected(std::move(vault).error().error);
  return std::move(*vault);
}

std::expected<ChosenVaultFile, VaultFileFailure> open_chosen_vault_file(FileSystem& files,
                                                                       const std::filesystem::path& path,
                                                                       const Clock& clock) {
  const auto text = read_chosen_file(files, path, kMaxFileBytes);
  auto vault = open_read_text(text, clock);
  if (!vault) return std::unexpected(std::move(vault).error());
  return ChosenVaultFile{std::move(*vault),
                         sha256_hex({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()})};
}

Result<VaultFileV2> read_vault_file(FileSystem& files, const std::filesystem::path& path) {
  if (auto refused = check_own_file_size(files, path)) return std::unexpected(std::move(refused->error));
  auto file = parse_read_text(read_own_file(files, path, kMaxFileBytes));
  if (!file) return std::unexpected(std::move(file).error().error);
  return std::move(*file);
}

Status write_vault_file(FileSystem& files, const std::filesystem::path& path, const VaultFileV2& file) {
  const std::string text = serialize_vault_file(file);
  // A larger file could never be read back.
  if (text.size() > kMaxFileBytes) {
    return std::unexpected(VaultError::limit_exceeded("vault_file", kMaxFileBytes, text.size()));
  }
  auto replaced = replace_file_keeping_previous(files, path, with_extension(path, "json.tmp"),
                                                with_extension(path, "json.bak"), text);
  if (replaced) return {};
  const ReplaceFailure& failure = replaced.error();
  switch (failure.step) {
    case ReplaceStep::CreateFolder: return storage("", failure.error);
    case ReplaceStep::WriteTemporary: return storage("geçici yazım: ", failure.error);
    case ReplaceStep::BackUpOld: return storage("eski zuna yedeklenemedi: ", failure.error);
    case ReplaceStep::MoveIntoPlace: return storage("taşınama: ", failure.error);
  }
  return storage("", failure.error);
}

}  // namespace zuna::desktop
