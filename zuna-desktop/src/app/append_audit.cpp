/*
 * Adds the event to the log in memory first and then writes that log out, so an event whose write
 * failed is still there for the next write.
 */
#include "app/append_audit.hpp"

#include "app/app.hpp"
#include "files/audit_file.hpp"

namespace zuna::desktop {

void append_audit(App& app, std::string_view action, std::string_view target) {
  const std::string_view actor = app.operator_name.empty() ? kUnknownActor : std::string_view(app.operator_name);
  record_audit_event(app.audit_log, actor, action, target, *app.services.clock);
  auto written = write_audit_log(*app.services.files, app.data_folder() / kAuditFileName, app.audit_log);
  if (!written) app.error_text = "Denetim günlüğü diske yazılamadı: " + written.error().text;
}

}  // namespace zuna::desktop
