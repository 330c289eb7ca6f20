#include "app/session_actions.hpp"

#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/clipboard_clearing.hpp"
#include "app/edit_state.hpp"
#include "app/user_texts.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/entries.hpp"
#include "zuna/operators.hpp"

namespace zuna::desktop {

void wipe_form_secrets(App& app) {
  app.for_each_form_secret([](SecretString& secret) { secret.release(); });
  // The toolkit's own copy of a field being edited goes too.
  forget_edit_state(app);
  app.editor = EntryEditor{};
  app.editor_open = false;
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
  app.selected_id.reset();
  // A delete armed by this operator is not the next one's to confirm.
  app.pending_delete.reset();
  wipe_form_secrets(app);
  app.*line = notice;
  replace_clipboard_now(app.clipboard_clear_at, app.services.clock->monotonic(), app.services.clipboard);
  append_audit(app, "lock", audit_target);
  app.operator_name.clear();
}

void lock_session(App& app) { lock_app(app, "idle", &App::error_text, "Zuna kilitli — yeniden kilidini açın."); }

void reload_entries(App& app) {
  if (!app.vault) return;
  auto entries = list_entries(*app.vault);
  if (entries) {
    app.entries = std::move(*entries);
    refresh_operator_names(app);
  } else if (entries.error().kind == ErrorKind::Locked) {
    lock_session(app);
  } else {
    app.error_text = "Kayıtlar okunamadı: " + vault_error_text(entries.error(), app.role);
  }
}

void reload_operators(App& app) {
  if (!app.vault) return;
  auto operators = list_operators(*app.vault);
  if (operators) {
    app.operators = std::move(*operators);
    refresh_operator_names(app);
  } else if (operators.error().kind == ErrorKind::Locked) {
    lock_session(app);
  } else {
    app.error_text = vault_error_text(operators.error(), app.role);
  }
}

void refresh_operator_names(App& app) {
  if (!app.vault) return;
  app.operator_choices.clear();
  for (const KeyShare& share : app.vault->file.meta_shares) {
    app.operator_choices.push_back(OperatorChoice{std::string(share.operator_name.view()), share.role});
  }
}

}  // namespace zuna::desktop
