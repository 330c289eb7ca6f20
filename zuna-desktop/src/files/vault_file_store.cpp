#include "files/vault_file_store.hpp"

#include "files/file_reads.hpp"
#include "files/durable_write.hpp"
#include "files/path_text.hpp"
#include "zuna/json_reader.hpp"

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
    auto more = reader.next_key(key);
    if (!more) return false;
    if (!*more) break;
    const std::size_t start = reader.position();
    if (!reader.skip_value()) return false;
    if (key == "format") {
      std::string_view value = text.substr(start, reader.position() - start);
      value.remove_prefix(std::min(value.find_first_not_of(" \t\r\n"), value.size()));
      // No other JSON spelling ("1.0", "1e0") is an unsigned integer.
      format_one = value == "1";
    }
  }
  return format_one && reader.finish().has_value();
}

constexpr std::string_view kUnreadable = "zuna okunamadı: ";

Result<VaultFileV2> parse_vault_file_text(std::string_view text) {
  if (auto file = deserialize_vault_file(text)) return std::move(*file);
  if (is_format_one_file(text)) return std::unexpected(VaultError::invalid_format(std::string(kOldFormatText)));
  return std::unexpected(VaultError::tampered());
}

// A file over the limit is no file the program wrote.
Result<VaultFileV2> parse_read_text(const std::expected<std::string, FileReadFailure>& text) {
  if (!text) {
    if (!text.error().error) return std::unexpected(VaultError::tampered());
    return storage(kUnreadable, *text.error().error);
  }
  return parse_vault_file_text(*text);
}

}  // namespace

Result<VaultFileV2> read_vault_file(FileSystem& files, const std::filesystem::path& path) {
  auto info = files.metadata(path);
  if (!info) return storage(kUnreadable, info.error());
  if (info->size > kMaxFileBytes) return std::unexpected(VaultError::tampered());
  // It may have grown since its size was read.
  return parse_read_text(read_own_file(files, path, kMaxFileBytes));
}

Result<VaultFileV2> read_chosen_vault_file(FileSystem& files, const std::filesystem::path& path) {
  return parse_read_text(read_chosen_file(files, path, kMaxFileBytes));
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
