/*
 * Loads the audit log and rewrites it. Loading ends in one of three ways: an absent file gives an
 * empty log, a sound one gives its parsed events, and any other is moved or copied aside while an
 * empty log and a message are returned.
 */
#include "files/audit_file.hpp"

#include "files/durable_write.hpp"
#include "files/path_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

bool is_damaged(FileSystem& files, const std::filesystem::path& path, std::uint64_t size, AuditLog& parsed) {
  // The known size spares reading a file that is too large; the text is measured again below,
  // since the file may have grown in between.
  if (size > kMaxFileBytes) return true;
  auto text = files.read_file(path, kMaxFileBytes);
  if (!text || text->size() > kMaxFileBytes || !is_valid_utf8(*text)) return true;
  auto log = parse_audit_log(*text);
  if (!log) return true;
  // Set only on success, so the caller's log stays empty for a damaged file.
  parsed = std::move(*log);
  return false;
}

}  // namespace

LoadedAuditLog load_audit_log(FileSystem& files, const std::filesystem::path& path, const Clock& clock) {
  LoadedAuditLog loaded;
  // Only a file that is really absent starts an empty log without a word;
  // one that cannot even be looked at is set aside like a damaged one.
  auto info = files.metadata(path);
  if (!info && info.error().kind == IoErrorKind::NotFound) return loaded;
  if (info && !is_damaged(files, path, info->size, loaded.log)) return loaded;

  const std::int64_t now = clock.unix_seconds();
  // The time in the name keeps archives from different seconds apart, as in
  // "jsonl.corrupt-1700000000"; a clock before 1970 counts as 0.
  const std::filesystem::path aside = with_extension(path, "jsonl.corrupt-" + std::to_string(now < 0 ? 0 : now));
  // The copy is tried only when the rename fails. It leaves the damaged file in place, but its
  // content is kept, so the same message holds.
  if (files.rename_replacing(path, aside) || files.copy_file(path, aside)) {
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
