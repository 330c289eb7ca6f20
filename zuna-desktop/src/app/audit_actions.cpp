/*
 * Turns stored audit codes into the text shown to the operator and writes the log out as an HTML
 * report. Codes and targets without a table entry are shown as they are, so an unfamiliar event
 * stays visible. An export goes from the save dialog to write_audit_report, which writes the file,
 * then records the event, then reports success.
 */
#include "app/audit_actions.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/file_choice.hpp"
#include "files/audit_file.hpp"
#include "files/durable_write.hpp"
#include "files/program_files.hpp"
#include "platform/path_encoding.hpp"
#include "zuna/civil_time.hpp"

namespace zuna::desktop {
namespace {

// The size is spelled out, so a new code needs it raised. If it exceeds the rows given, the rest
// are empty pairs, and an empty action would match one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kActionLabels{{
    {"lock", "Zuna kilitlendi"},
    {"copy", "Şifre kopyalandı"},
    {"unlock", "Zuna açıldı"},
    {"create", "Zuna oluşturuldu"},
    {"delete", "Kayıt silindi"},
    {"import", "İçe aktarıldı"},
    {"export", "Yedek dışa aktarıldı"},
    {"recover", "Yedekten kurtarıldı"},
    {"restore", "Yedekten geri yüklendi"},
    {"backup-oto", "Otomatik yedek alındı"},
    {"bridge-req", "Tarayıcı şifre istedi"},
    {"backup-disk", "Yedek diske yazıldı"},
    {"backup-ayar", "Yedek klasörü ayarlandı"},
    {"bridge-fill", "Tarayıcıya şifre verildi"},
    {"bridge-deny", "Tarayıcı isteği reddedildi"},
    {"add-operator", "Operatör eklendi"},
    {"export-report", "Denetim raporu alındı"},
    {"restore-vault", "Yedekten zuna kuruldu"},
    {"backup-dogrula", "Yedek doğrulandı"},
    {"bridge-install", "Chrome eklentisi kuruldu"},
    {"remove-operator", "Operatör silindi"},
    {"rotate-operator", "Operatör parolası değişti"},
}};

// Action and target must both match: "vault" is dropped for unlock and create but shown as it is
// for other actions.
struct DetailReading {
  std::string_view action;
  std::string_view target;
  std::string_view detail;
};

constexpr std::array<DetailReading, 7> kDetailReadings{{
    {"lock", "idle", "boşta kaldığı için"},
    {"lock", "manual", "elle"},
    {"unlock", "vault", ""},
    {"create", "vault", ""},
    {"recover", "bak", ".bak yedeğinden"},
    {"bridge-deny", "zuna-kilitli", "zuna kilitliydi"},
    {"bridge-deny", "rol-yetersiz", "rol yetersiz"},
}};

// Failures and success share this key, which lets a successful export clear the failure an earlier
// try left on the error line.
constexpr std::string_view kExport = "export audit report";

}  // namespace

// For an unknown code the result views the caller's own text, so it lives no longer than that.
std::string_view audit_action_label(std::string_view action) {
  for (const auto& [code, label] : kActionLabels) {
    if (code == action) return label;
  }
  return action;
}

std::string_view audit_detail(std::string_view action, std::string_view target) {
  for (const DetailReading& reading : kDetailReadings) {
    if (reading.action == action && reading.target == target) return reading.detail;
  }
  return target;
}

std::size_t audit_page_row_count(const AuditLog& log) noexcept { return std::min(log.size(), kAuditPageRows); }

// Rows count back from the end of the log: with 10 events, row 0 is index 9 and row 9 is index 0.
// The row must be below audit_page_row_count, or the index can run past the start.
const AuditEvent& audit_page_row(const AuditLog& log, std::size_t row) { return log[log.size() - 1 - row]; }

std::string audit_report_file_name(std::int64_t unix_seconds) {
  const CivilTime date = civil_from_unix(unix_seconds);
  char digits[32];
  // Zero padding keeps names in date order: 7 March 2025 gives
  // "zarvel-denetim-raporu-20250307.html".
  std::snprintf(digits, sizeof digits, "%04lld%02d%02d", static_cast<long long>(date.year), date.month, date.day);
  return std::string("zarvel-denetim-raporu-") + digits + ".html";
}

void export_audit_report(App& app) {
  // While locked there is no role, which also differs from Admin, so no dialog opens.
  if (app.role != Role::Admin) return;
  auto chosen = chosen_path(app, kExport,
                            app.services.file_dialog->save_file(
                                audit_report_file_name(app.services.clock->unix_seconds()), audit_report_filters()));
  if (chosen) write_audit_report(app, *chosen);
}

void write_audit_report(App& app, const std::filesystem::path& target) {
  // Checked again because this function can be called without the dialog step.
  if (app.role != Role::Admin) return;
  // The dialog lets the operator pick any path, so a choice that would overwrite one of the
  // program's own files is stopped before the write.
  if (is_program_file(target, app.vault_path, app.data_folder())) {
    report_error(app, kExport, "Rapor yazılamadı: programın kendi dosyasının yerine yazılamaz.");
    return;
  }
  const std::string_view taker = app.operator_name.empty() ? kUnknownActor : std::string_view(app.operator_name);
  // Built before the export event is appended, so a report does not list its own export.
  const std::string report = audit_report_html(app.audit_log, taker, *app.services.clock);
  if (auto written = replace_chosen_file(*app.services.files, target, report); !written) {
    report_error(app, kExport, "Rapor yazılamadı: " + written.error().text);
    return;
  }
  const std::string shown = path_display_text(target);
  // Reached only after a successful write, so a failed export leaves no event.
  append_audit(app, "export-report", shown);
  report_info(app, kExport, "Denetim raporu yazıldı: " + shown);
}

}  // namespace zuna::desktop
