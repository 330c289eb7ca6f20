#include "files/audit_file.hpp"

#include "files/durable_write.hpp"
#include "files/file_reads.hpp"
#include "files/path_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

bool is_damaged(FileSystem& files, const std::filesystem::path& path, std::uint64_t size, AuditLog& parsed) {
  if (size > kMaxFileBytes) return true;
  auto text = read_own_file(files, path, kMaxFileBytes);
  if (!text || !is_valid_utf8(*text)) return true;
  auto log = parse_audit_log(*text);
  if (!log) return true;
  parsed = std::move(*log);
  return false;
}

}  // namespace

LoadedAuditLog load_audit_log(FileSystem& files, const std::filesystem::path& path, const Clock& clock) {
  LoadedAuditLog loaded;
  // Only a file that is really absent counts as missing; one that cannot
  // even be looked at is set aside like a damaged one.
  auto missing = [](const IoResult<FileInfo>& info) {
    return !info && info.error().kind == IoErrorKind::NotFound;
  };
  std::filesystem::path source = path;
  auto info = files.metadata(source);
  // A log lost after its previous version was kept: that version holds the
  // history up to the last event but one.
  const bool from_previous = missing(info);
  if (from_previous) {
    source = with_extension(path, "jsonl.bak");
    info = files.metadata(source);
    if (missing(info)) return loaded;
  }
  if (info && !is_damaged(files, source, info->size, loaded.log)) {
    if (from_previous) {
      loaded.message = "Denetim günlüğü bulunamadı; bir önceki sürümü (" + file_name_display_text(source) +
                       ") yüklendi.";
    }
    return loaded;
  }

  const std::int64_t now = clock.unix_seconds();
  const std::filesystem::path aside = with_extension(path, "jsonl.corrupt-" + std::to_string(now < 0 ? 0 : now));
  if (files.rename_replacing(source, aside) || files.copy_file(source, aside)) {
    loaded.message = "Denetim günlüğü bozuk bulunca arşivlendi (" + file_name_display_text(aside) +
                     ") ve yeni günlüğe geçildi.";
  } else {
    loaded.message = "Denetim günlüğü bozuk — boş yüklendi; arşivlenemedi, üzerine yazılabilir!";
  }
  return loaded;
}

IoStatus write_audit_log(FileSystem& files, const std::filesystem::path& path, const AuditLog& log) {
  auto written = replace_file_keeping_previous(files, path, with_extension(path, "jsonl.tmp"),
                                               with_extension(path, "jsonl.bak"), audit_log_to_jsonl(log));
  if (!written) return std::unexpected(written.error().error);
  return {};
}

}  // namespace zuna::desktop
