#pragma once
// The whole state of the main window, owned by the GUI thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "appearance_prefs.hpp"
#include "backup_marker.hpp"
#include "clipboard.hpp"
#include "file_system.hpp"
#include "theme.hpp"
#include "zuna/audit.hpp"
#include "zuna/records.hpp"
#include "zuna/secret.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop {

enum class Page : std::uint8_t { Entries = 0, Audit = 1, Operators = 2, Settings = 3 };

// The entry editor's form; `editing` is none for a new entry.
struct EntryEditor {
  std::optional<PublicEntry> editing;
  std::string taxpayer_name;
  std::string vkn;
  std::string userid;
  SecretString password;
  std::string note;
  std::string rotation_days;
};

// One operator key share of the loaded file, readable while locked.
struct OperatorChoice {
  std::string name;
  Role role = Role::Viewer;
  friend bool operator==(const OperatorChoice&, const OperatorChoice&) = default;
};

// What the App reaches the outside world through; tests hand in their own.
struct AppServices {
  FileSystem* files = &system_file_system();
  const Clock* clock = &system_clock();
  // Recomputed at every use.
  std::function<std::filesystem::path()> data_folder;
  // The system clipboard; none when it could not be opened.
  Clipboard* clipboard = nullptr;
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
  std::string unlock_name;
  SecretString unlock_password;
  std::string create_name;
  SecretString create_password;
  SecretString create_password_repeat;
  std::optional<std::filesystem::path> restore_source;
  std::string info_text;
  std::string error_text;
  std::string search_text;
  std::optional<std::string> selected_id;
  EntryEditor editor;
  SecretString backup_password;
  SecretString restore_password;
  std::string new_operator_name;
  SecretString new_operator_password;
  std::string rotate_operator_name;
  SecretString rotate_password;
  // "kayıt:" or "op:" and the id or name of a delete waiting for its
  // second click.
  std::optional<std::string> pending_delete;
  // The import preview, the bridge (file guard, request channel, pending
  // approval) and the tray icon take their places here.
  Marker marker;  // the backup marker, as in `yedek.json`

  // Flags, timers and small values.
  std::optional<Role> role;  // none means locked
  bool vault_file_exists = false;
  bool bak_file_exists = false;
  Role new_operator_role = Role::Viewer;
  bool editor_open = false;
  Page page = Page::Entries;
  bool focus_lock_field = true;
  bool focus_editor = false;
  bool focus_search = false;
  bool scroll_to_selected = false;
  bool rotation_list_open = false;
  std::optional<std::chrono::nanoseconds> clipboard_clear_at;  // monotonic
  std::uint64_t auto_lock_secs = 600;
  bool start_hidden = false;  // "--tepsi" was given
  // The last automatic-copy attempt or paused notice, for the hourly gap.
  std::optional<std::chrono::nanoseconds> last_copy_attempt;  // monotonic
  Theme theme = Theme::System;
  std::uint32_t scale_percent = kDefaultScalePercent;  // 90, 100, 115 or 130
  // `yedek.json` was read but did not parse: no automatic copies this run.
  bool marker_unreadable = false;
  AppliedLook applied_look;  // what the toolkit's style was derived for
  // The start-with-Windows cache and the tray and quit flags follow here.

  std::filesystem::path data_folder() const { return services.data_folder(); }
};

// Builds the App: data folder, audit log, vault file flags, arguments, then
// the vault file, loaded locked. Never fails; problems end on `error_text`.
App app_new(const std::vector<std::string>& arguments, AppServices services);

}  // namespace zuna::desktop
