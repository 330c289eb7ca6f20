#include "app/session_actions.hpp"

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/clipboard_clearing.hpp"
#include "app/edit_state.hpp"
#include "app/user_texts.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/entries.hpp"
#include "zuna/operators.hpp"

namespace zuna::desktop {
namespace {

constexpr std::string_view kReloadEntries = "reload entries";
constexpr std::string_view kReloadOperators = "reload operators";

}  // namespace

void wipe_form_secrets(App& app) {
  app.for_each_form_secret([](SecretString& secret) { secret.release(); });
  // The toolkit's own copy of a field being edited goes too.
  forget_edit_state(app);
  app.editor.reset();
  app.import_preview.reset();
}

void load_vault_file(App& app) {
  if (!app.vault_file_exists || app.vault) return;
  auto vault = open_vault_file(*app.services.files, app.vault_path, *app.services.clock);
  if (!vault) {
    app.error_text = vault_error_text(vault.error(), std::nullopt);
    return;
  }
  app.vault = std::move(*vault);
  refresh_operator_names(app);
}

void lock_app(App& app, std::string_view audit_target, std::string App::*line, std::string_view notice) {
  // The operation that reported Locked need not have released the session
  // (an Editor whose secrets are missing); no key may stay behind.
  if (app.vault) lock_vault(*app.vault);
  app.role.reset();
  app.entries.clear();
  app.entries_view.selected_id.reset();
  // A delete armed by this operator is not the next one's to confirm.
  app.pending_delete.reset();
  wipe_form_secrets(app);
  app.*line = notice;
  replace_clipboard_now(app.clipboard_clear_at, app.services.clock->monotonic(), app.services.clipboard);
  append_audit(app, "lock", audit_target);
  app.operator_name.clear();
}

void lock_session(App& app) { lock_app(app, "idle", &App::error_text, "Zuna kilitli — yeniden kilidini açın."); }

void manual_lock(App& app) { lock_app(app, "manual", &App::info_text, "Zuna kilitlendi."); }

void lock_if_locked(App& app, std::string_view action, const VaultError& error, std::string_view prefix) {
  if (error.kind == ErrorKind::Locked) {
    lock_session(app);
    return;
  }
  report_error(app, action, std::string(prefix) + vault_error_text(error, app.role));
}

void end_entry_batch(App& app, std::string_view action, std::string summary, const std::optional<VaultError>& stop,
                     const std::function<std::string(const VaultError&)>& stopped_text) {
  if (stop && stop->kind == ErrorKind::Locked) {
    report_info(app, action, std::move(summary));
    lock_session(app);
    return;
  }
  reload_entries(app);
  std::optional<std::string> stopped;
  if (stop) stopped = stopped_text(*stop);
  report_notices(app, action, std::move(summary), std::move(stopped));
}

void reload_entries(App& app) {
  if (!app.vault) return;
  auto entries = list_entries(*app.vault);
  if (!entries) {
    lock_if_locked(app, kReloadEntries, entries.error(), "Kayıtlar okunamadı: ");
    return;
  }
  app.entries = std::move(*entries);
  refresh_operator_names(app);
}

void reload_operators(App& app) {
  if (!app.vault) return;
  auto operators = list_operators(*app.vault);
  if (!operators) {
    lock_if_locked(app, kReloadOperators, operators.error());
    return;
  }
  app.operators = std::move(*operators);
  refresh_operator_names(app);
}

// Reads the shares of the loaded file, which works on a locked vault too: load_vault_file calls it
// before anyone has signed in. Without a vault the earlier choices stay.
void refresh_operator_names(App& app) {
  if (!app.vault) return;
  app.operator_choices.clear();
  for (const KeyShare& share : app.vault->file.meta_shares) {
    app.operator_choices.push_back(OperatorChoice{std::string(share.operator_name.view()), share.role});
  }
}

}  // namespace zuna::desktop
