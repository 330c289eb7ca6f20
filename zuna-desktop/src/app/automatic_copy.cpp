/*
 * Copies the vault file into the chosen backup folder while the app runs, and keeps the marker in
 * step with the copy. automatic_copy_step hands the App's marker and last attempt to
 * run_automatic_copy, which asks automatic_copy_due, copies, records the copy and saves the
 * marker; the step then applies the report to the App. Wall-clock time measures the age of the
 * last copy, monotonic time the gap between attempts.
 */
#include "app/automatic_copy.hpp"

#include <algorithm>

#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/saturating_time.hpp"
#include "app/user_texts.hpp"
#include "files/path_text.hpp"
#include "files/vault_copy.hpp"
#include "files/vault_file_store.hpp"

namespace zuna::desktop {
namespace {

constexpr std::string_view kPausedNotice =
    "Yedek işaretçisi (yedek.json) bozuk okunuyor — otomatik kopya duraklatıldı; Ayarlar'dan 'Şimdi kopyala' ile "
    "yeni kopya alın.";

bool attempt_recent(const std::optional<std::chrono::nanoseconds>& last_copy_attempt,
                    std::chrono::nanoseconds now_monotonic) {
  // An attempt exactly 3600 s old is no longer recent, and having made none holds nothing back.
  return last_copy_attempt && saturating_difference(now_monotonic, *last_copy_attempt) < kAutoCopyAttemptGap;
}

std::int64_t unix_now(const Clock& clock) { return std::max<std::int64_t>(clock.unix_seconds(), 0); }

}  // namespace

std::string record_copy_in_marker(Marker& marker, VaultCopy copy, std::int64_t copied_at) {
  marker.son_kopya = copied_at;
  const std::filesystem::path name = copy.path.filename();
  marker.kopya_dosya = name.empty() ? std::nullopt : std::optional<std::string>(path_display_text(name));
  marker.kopya_sha = std::move(copy.sha256_hex);
  return marker.kopya_dosya.value_or(std::string(kUnshowableName));
}

bool automatic_copy_due(const Marker& marker, std::int64_t now_unix,
                        const std::optional<std::chrono::nanoseconds>& last_copy_attempt,
                        std::chrono::nanoseconds now_monotonic) {
  if (!marker.klasor) return false;
  // A copy stamped 1000000 holds the next one back at 1071999, which is 71999 s later, but not at
  // 1072000.
  if (marker.son_kopya) {
    const std::int64_t since = saturating_difference(now_unix, *marker.son_kopya);
    // A copy dated in the future does not hold the next one back.
    if (since >= 0 && since < kAutoCopyIntervalSecs) return false;
  }
  return !attempt_recent(last_copy_attempt, now_monotonic);
}

AutomaticCopyReport run_automatic_copy(FileSystem& files, const Clock& clock, const std::filesystem::path& data_folder,
                                       AutomaticCopyFields fields) {
  const std::chrono::nanoseconds now_monotonic = clock.monotonic();
  if (fields.marker_unreadable) {
    // The attempt time also spaces out the notice, so it returns at most once an hour and not on
    // each frame.
    if (attempt_recent(fields.last_copy_attempt, now_monotonic)) return {};
    fields.last_copy_attempt = now_monotonic;
    return AutomaticCopyReport{std::string(kPausedNotice), std::nullopt};
  }
  const std::int64_t now = unix_now(clock);
  if (!automatic_copy_due(fields.marker, now, fields.last_copy_attempt, now_monotonic)) return {};

  // Stamped before the copy is tried, so a missing vault file or a failed copy also waits an hour
  // instead of being retried on each frame.
  fields.last_copy_attempt = now_monotonic;
  const std::filesystem::path vault = data_folder / kVaultFileName;
  if (!files.metadata(vault)) return {};

  auto copy = copy_vault_to_folder(files, vault, path_from_utf8(*fields.marker.klasor), now);
  if (!copy) return AutomaticCopyReport{"Otomatik yedek ertelendi: " + copy.error(), std::nullopt};

  // The clock is read again, so the marker holds the time after the copy finished.
  const std::string shown = record_copy_in_marker(fields.marker, std::move(*copy), unix_now(clock));
  AutomaticCopyReport report;
  // The marker in memory already holds the new copy, so a failed write does not bring the next one
  // sooner in this run.
  if (write_backup_marker(files, data_folder / kMarkerFileName, fields.marker)) {
    report.info_text = "Otomatik yedek kopyası alındı: " + shown;
  } else {
    report.info_text = "Otomatik yedek kopyası yazıldı ama işaretcisi kaydedilemedi.";
  }
  report.audit_target = shown;
  return report;
}

void automatic_copy_step(App& app) {
  AutomaticCopyReport report =
      run_automatic_copy(*app.services.files, *app.services.clock, app.data_folder(),
                         AutomaticCopyFields{app.marker, app.marker_unreadable, app.last_copy_attempt});
  if (report.info_text) app.info_text = std::move(*report.info_text);
  if (report.audit_target) append_audit(app, "backup-oto", *report.audit_target);
}

}  // namespace zuna::desktop
