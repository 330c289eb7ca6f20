#pragma once
// The audit page: how each event reads, which events it shows, and the
// export of the whole log as the HTML report.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "zuna/audit.hpp"

namespace zuna::desktop {

struct App;

// The page shows the newest events only, however long the log is.
inline constexpr std::size_t kAuditPageRows = 200;

// The Turkish label of an action code; a code without one reads as stored.
std::string_view audit_action_label(std::string_view action);
// The target, or its reading for the few pairs that have one.
std::string_view audit_detail(std::string_view action, std::string_view target);

// min(200, events); row 0 is the newest event.
std::size_t audit_page_row_count(const AuditLog& log) noexcept;
const AuditEvent& audit_page_row(const AuditLog& log, std::size_t row);

// "zarvel-denetim-raporu-" and the UTC date as "%Y%m%d", then ".html".
std::string audit_report_file_name(std::int64_t unix_seconds);

// "Rapor dışa aktar (KVKK)": the save dialog with today's default name,
// then the report written where the operator chose; only a "yönetici"
// exports, and a cancelled dialog ends it without a message.
void export_audit_report(App& app);

// The report of every event, attributed to the signed-in operator, written
// to `target` in place of what was there; only a "yönetici" exports.
void write_audit_report(App& app, const std::filesystem::path& target);

}  // namespace zuna::desktop
