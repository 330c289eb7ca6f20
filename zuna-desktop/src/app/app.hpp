#pragma once
// The whole state of the main window, owned by the GUI thread.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/action_notices.hpp"
#include "app/app_services.hpp"
#include "app/forms.hpp"
#include "app/pending_approval.hpp"
#include "files/appearance_prefs.hpp"
#include "files/backup_marker.hpp"
#include "zuna/audit.hpp"
#include "zuna/records.hpp"
#include "zuna/secret.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop {

enum class Page : std::uint8_t { Entries = 0, Audit = 1, Operators = 2, Settings = 3 };

// One operator key share of the loaded file, readable while locked.
struct OperatorChoice {
  std::string name;
  Role role = Role::Viewer;
  friend bool operator==(const OperatorChoice&, const OperatorChoice&) = default;
};

struct App {
  AppServices services;

  // Fields that own memory, in this order.
  std::filesystem::path vault_path;
  std::optional<Vault> vault;
  std::string operator_name;  // the actor of audit events
  std::vector<PublicEntry> entries;
  std::vector<Operator> operators;
  std::vector<OperatorChoice> operator_choices;
  AuditLog audit_log;
  LockForm lock_form;
  std::string info_text;
  std::string error_text;
  NoticeOwner info_owner;  // which action wrote each line (app/action_notices.hpp)
  NoticeOwner error_owner;
  std::string search_text;
  std::optional<std::string> selected_id;
  EntryEditor editor;
  BackupForm backup_form;
  OperatorForm operator_form;
  // "kayıt:" or "op:" and the id or name of a delete waiting for its
  // second click.
  std::optional<std::string> pending_delete;
  std::optional<ImportPreview> import_preview;
  std::optional<bridge::BridgeFileGuard> bridge_file;  // present while the bridge runs
  bridge::RequestReceiver bridge_requests;             // drained every frame
  std::optional<PendingApproval> pending_approval;
  std::unique_ptr<TrayIcon> tray_icon;  // releasing it removes the icon
  Marker marker;  // the backup marker, as in `yedek.json`

  // Flags, timers and small values.
  std::optional<Role> role;  // none means locked
  bool vault_file_exists = false;
  bool bak_file_exists = false;
  bool editor_open = false;
  Page page = Page::Entries;
  bool focus_lock_field = true;
  bool focus_editor = false;
  bool focus_search = false;
  bool scroll_to_selected = false;
  bool rotation_list_open = false;
  std::optional<std::chrono::nanoseconds> clipboard_clear_at;  // monotonic
  std::uint64_t auto_lock_secs = 600;
  // The start-up entry as last read or written; none until the settings
  // page first reads it.
  std::optional<bool> autostart_enabled;
  bool start_hidden = false;  // "--tepsi" was given
  bool tray_ready = false;    // the tray set-up has been attempted
  std::optional<std::uint32_t> tray_open_id;  // the menu item "Aç"
  std::optional<std::uint32_t> tray_quit_id;  // the menu item "Çık"
  // The outer position saved when hidden; present while hidden.
  std::optional<WindowPosition> hidden_pos;
  bool quit_requested = false;
  bool quitting = false;  // the final close is under way; a close no longer hides
  // The last automatic-copy attempt or paused notice, for the hourly gap.
  std::optional<std::chrono::nanoseconds> last_copy_attempt;  // monotonic
  Theme theme = Theme::System;
  std::uint32_t scale_percent = kDefaultScalePercent;  // 90, 100, 115 or 130
  // `yedek.json` was read but did not parse: no automatic copies this run.
  bool marker_unreadable = false;
  // The start-with-Windows cache follows here.

  std::filesystem::path data_folder() const { return services.data_folder(); }

  // Every secret field of every form. A new secret field is declared in its
  // form and added here, and every lock wipes it.
  template <typename Visit>
  void for_each_form_secret(Visit&& visit) {
    for (SecretString* secret : {&lock_form.unlock_password, &lock_form.create_password,
                                 &lock_form.create_password_repeat, &editor.password, &backup_form.backup_password,
                                 &backup_form.restore_password, &operator_form.new_operator_password,
                                 &operator_form.rotate_password}) {
      visit(*secret);
    }
    if (import_preview) {
      for (ImportRow& row : import_preview->rows) visit(row.password);
    }
  }
};

// Builds the App: data folder, audit log, vault file flags, arguments, then
// the vault file, loaded locked. File problems end on `error_text`; the
// error is a missing service or a bridge whose thread could not start,
// with which the program cannot go on.
std::expected<App, std::string> app_new(const std::vector<std::string>& arguments, AppServices services);

}  // namespace zuna::desktop
