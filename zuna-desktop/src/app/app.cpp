/*
 * Start-up is one straight pass over a local App that is handed out only when complete. The
 * service check comes first because the later steps dereference the services, and it and the
 * bridge start are the two steps that return early. The vault file is loaded last, once the paths
 * and presence flags are set.
 */
#include "app/app.hpp"

#include <algorithm>

#include "app/session_actions.hpp"
#include "files/audit_file.hpp"
#include "files/path_text.hpp"
#include "files/vault_file_store.hpp"

namespace zuna::desktop {
namespace {

// Only a file that is really absent counts as missing.
bool file_present(FileSystem& files, const std::filesystem::path& path) {
  // `error()` is read only when the lookup failed. NotFound gives false, while any other failure,
  // such as denied access, gives true.
  auto info = files.metadata(path);
  return info || info.error().kind != IoErrorKind::NotFound;
}

}  // namespace

std::expected<App, std::string> app_new(const std::vector<std::string>& arguments, AppServices services) {
  if (auto missing = missing_service(services)) return std::unexpected("no " + *missing + " service");
  App app;
  app.services = std::move(services);
  FileSystem& files = *app.services.files;

  // Computed once, so that every path set up here lies in the same folder.
  const std::filesystem::path folder = app.data_folder();
  (void)files.create_folders(folder);

  LoadedAuditLog audit = load_audit_log(files, folder / kAuditFileName, *app.services.clock);
  app.audit_log = std::move(audit.log);

  LoadedMarker marker = load_backup_marker(files, folder / kMarkerFileName);
  app.marker = std::move(marker.marker);
  app.marker_unreadable = marker.unreadable;

  auto bridge = app.services.start_bridge(files, folder);
  // The accept thread could not start: the program cannot go on.
  if (!bridge) return std::unexpected(std::move(bridge).error());
  app.intake.bridge_requests = std::move(bridge->requests);
  app.intake.bridge_file = std::move(bridge->bridge_file);

  app.vault_path = folder / kVaultFileName;
  app.vault_file_exists = file_present(files, app.vault_path);
  // Looked for only without a vault file, so false does not prove that no .bak exists.
  app.bak_file_exists = !app.vault_file_exists && file_present(files, with_extension(app.vault_path, "json.bak"));

  const std::filesystem::path prefs = folder / kPrefsFileName;
  app.scale_percent = load_scale_pref(files, prefs);
  app.theme = load_theme_pref(files, prefs);

  app.presence.start_hidden = std::ranges::find(arguments, std::string_view("--tepsi")) != arguments.end();

  load_vault_file(app);
  // Comes after the vault load, so the audit log's message replaces any error text left by it.
  if (audit.message) app.error_text = std::move(*audit.message);
  return app;
}

}  // namespace zuna::desktop
