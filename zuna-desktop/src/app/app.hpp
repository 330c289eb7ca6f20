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
#include "app/bridge_intake.hpp"
#include "app/entries_view.hpp"
#include "app/forms.hpp"
#include "app/window_presence.hpp"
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
  // Members are released in the reverse of this order, so the services go
  // last: the bridge file's guard removes `bridge.json` through them.
  AppServices services;

  // Fields that own memory.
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
  EntriesView entries_view;
  std::optional<EntryEditor> editor;  // present while the editor is open
  BackupForm backup_form;
  OperatorForm operator_form;
  // "kayıt:" or "op:" and the id or name of a delete waiting for its
  // second click.
  std::optional<std::string> pending_delete;
  std::optional<ImportPreview> import_preview;
  BridgeIntake intake;
  WindowPresence presence;
  Marker marker;  // the backup marker, as in `yedek.json`

  // Flags, timers and small values.
  std::optional<Role> role;  // none means locked
  bool vault_file_exists = false;
  bool bak_file_exists = false;
  Page page = Page::Entries;
  bool focus_lock_field = true;
  bool focus_editor = false;
  std::optional<std::chrono::nanoseconds> clipboard_clear_at;  // monotonic
  std::uint64_t auto_lock_secs = 600;
  // The start-up entry as last read or written; none until the settings
  // page first reads it.
  std::optional<bool> autostart_enabled;
  // The last automatic-copy attempt or paused notice, for the hourly gap.
  std::optional<std::chrono::nanoseconds> last_copy_attempt;  // monotonic
  Theme theme = Theme::System;
  std::uint32_t scale_percent = kDefaultScalePercent;  // 90, 100, 115 or 130
  // `yedek.json` was read but did not parse: no automatic copies this run.
  bool marker_unreadable = false;

  bool editor_open() const { return editor.has_value(); }
  std::filesystem::path data_folder() const { return services.data_folder(); }

  // Every secret field of every form. A new secret field is declared in its
  // form and added here, and every lock wipes it.
  template <typename Visit>
  void for_each_form_secret(Visit&& visit) {
    for (SecretString* secret : {&lock_form.unlock_password, &lock_form.create_password,
                                 &lock_form.create_password_repeat, &backup_form.backup_password,
                                 &backup_form.restore_password, &operator_form.new_operator_password,
                                 &operator_form.rotate_password}) {
      visit(*secret);
    }
    if (editor) visit(editor->password);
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
