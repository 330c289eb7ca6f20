#include "app/lock_actions.hpp"

#include <utility>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/edit_state.hpp"
#include "app/file_choice.hpp"
#include "app/password_rule.hpp"
#include "app/role_labels.hpp"
#include "app/session_actions.hpp"
#include "app/user_texts.hpp"
#include "files/orphaned_bak.hpp"
#include "files/path_text.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/operators.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

// Writes the App's vault file. In the recovery state (no vault file, a
// ".bak" left) the ".bak" is moved aside first, for the save after this one
// would replace it; a failed write moves it back.
class FirstVaultFileStore final : public PersistCallback {
 public:
  explicit FirstVaultFileStore(App& app) : app_(app) {}

  Status persist(const VaultFileV2& file) override {
    FileSystem& files = *app_.services.files;
    std::optional<std::filesystem::path> aside;
    // Only vault_file_made clears this flag here, so a retry after a failed save comes through
    // this branch again.
    if (app_.bak_file_exists) {
      auto moved = move_orphaned_bak_aside(files, app_.vault_path, app_.services.clock->unix_seconds());
      if (!moved) return std::unexpected(VaultError::storage(".bak kenara alınamadı: " + moved.error().text));
      aside = std::move(*moved);
    }
    Status written = write_vault_file(files, app_.vault_path, file);
    // The outcome of moving the .bak back is discarded: the caller gets the write error either
    // way.
    if (!written && aside) (void)files.rename_replacing(*aside, with_extension(app_.vault_path, "json.bak"));
    return written;
  }

 private:
  App& app_;
};

// The passwords of the forms that make a vault file, and the toolkit's copy
// of whichever field was being edited.
void forget_vault_making_secrets(App& app) {
  app.lock_form.create_password.release();
  app.lock_form.create_password_repeat.release();
  app.backup_form.restore_password.release();
  forget_edit_state(app);
}

// To be called only once the vault file is in place: these flags steer load_vault_file,
// FirstVaultFileStore and backup_setup_offered.
void vault_file_made(App& app) {
  app.vault_file_exists = true;
  app.bak_file_exists = false;
  forget_vault_making_secrets(app);
}

// Puts the unlocked vault into the App, the one held before dropped first.
void sign_in(App& app, Vault vault, Role role, std::string operator_name) {
  // The idle limit is held in milliseconds, so a setting of 600 s becomes 600000, and the idle
  // clock starts at this sign-in.
  vault.idle_timeout_ms = app.auto_lock_secs * 1000;
  vault.last_activity = app.services.clock->monotonic();
  if (app.vault) drop_vault(*app.vault);
  app.vault = std::move(vault);
  app.role = role;
  app.operator_name = std::move(operator_name);
  // A delete armed before the lock is not this operator's to confirm.
  app.pending_delete.reset();
  forget_vault_making_secrets(app);
}

constexpr std::string_view kUnlock = "unlock";
constexpr std::string_view kRecover = "recover from bak";
constexpr std::string_view kCreate = "create vault";
constexpr std::string_view kChooseBackup = "choose backup";
constexpr std::string_view kSetup = "set up from backup";

}  // namespace

void unlock_action(App& app) {
  LockForm& form = app.lock_form;
  app.error_text.clear();
  const std::string_view name = trim_unicode_white_space(form.unlock_name);
  if (name.empty()) {
    report_error(app, kUnlock, "Operatör adını seç veya yaz.");
    return;
  }
  std::optional<Vault> vault = std::exchange(app.vault, std::nullopt);
  if (!vault) {
    auto loaded = open_vault_file(*app.services.files, app.vault_path, *app.services.clock);
    if (!loaded) {
      report_error(app, kUnlock, vault_error_text(loaded.error(), std::nullopt));
      return;
    }
    vault = std::move(*loaded);
  }
  auto role = unlock_vault(*vault, form.unlock_name, form.unlock_password.view());
  form.unlock_password.release();
  if (!role) {
    app.vault = std::move(vault);
    report_error(app, kUnlock, vault_error_text(role.error(), std::nullopt));
    return;
  }
  sign_in(app, std::move(*vault), *role, std::string(name));
  report_info(app, kUnlock, "Zuna açık — rol: " + std::string(long_role_label(*role)) + ".");
  append_audit(app, "unlock", "vault");
  reload_entries(app);
  if (*role == Role::Admin) reload_operators(app);
}

void recover_from_bak_action(App& app) {
  auto moved = app.services.files->rename_replacing(with_extension(app.vault_path, "json.bak"), app.vault_path);
  if (!moved) {
    report_error(app, kRecover, "Yedek geri getirilemedi: " + moved.error().text);
    return;
  }
  vault_file_made(app);
  report_info(app, kRecover, "Zuna .bak yedeğinden geri getirildi — kilidini açın.");
  append_audit(app, "recover", "bak");
  load_vault_file(app);
}

void create_vault_action(App& app) {
  LockForm& form = app.lock_form;
  app.error_text.clear();
  const std::string name(trim_unicode_white_space(form.create_name));
  if (auto refused =
          name_and_password_refusal(name, "Ad boş olamaz.", form.create_password.view(), "Yönetici parolası")) {
    report_error(app, kCreate, std::move(*refused));
    return;
  }
  if (form.create_password != form.create_password_repeat) {
    report_error(app, kCreate, "Parolalar eşleşmiyor.");
    return;
  }
  FirstVaultFileStore store(app);
  auto vault = create_vault(name, form.create_password.view(), {}, {}, store, *app.services.clock);
  if (!vault) {
    report_error(app, kCreate, "Zuna oluşturulamadı: " + vault_error_text(vault.error(), Role::Admin));
    return;
  }
  form.create_name.clear();
  vault_file_made(app);
  sign_in(app, std::move(*vault), Role::Admin, name);
  app.operator_choices.clear();
  refresh_operator_names(app);
  report_info(app, kCreate,
              "Zuna oluşturuldu — sen yöneticisin. İlk iş yedek al; parola kaybının kurtarması yoktur.");
  append_audit(app, "create", "vault");
}

void choose_backup_action(App& app) {
  auto chosen = chosen_path(app, kChooseBackup, app.services.file_dialog->open_file(backup_file_filters()));
  if (chosen) app.lock_form.restore_source = std::move(*chosen);
}

void cancel_backup_setup(App& app) {
  app.lock_form.restore_source.reset();
  app.backup_form.restore_password.release();
}

void setup_from_backup_action(App& app) {
  if (!app.lock_form.restore_source) return;
  SecretString password = std::exchange(app.backup_form.restore_password, SecretString());
  const std::filesystem::path source = *std::exchange(app.lock_form.restore_source, std::nullopt);

  auto backup = open_chosen_vault_file(*app.services.files, source, *app.services.clock);
  Result<Role> role = backup ? unlock_vault(backup->vault, kBackupOperatorName, password.view())
                             : Result<Role>(std::unexpected(backup.error().error));
  password.release();
  if (!role) {
    report_error(app, kSetup, "Yedek açılamadı, zunaya dokunulmadı: " + vault_error_text(role.error(), std::nullopt));
    return;
  }
  FirstVaultFileStore store(app);
  if (Status written = store.persist(backup->vault.file); !written) {
    drop_vault(backup->vault);
    report_error(app, kSetup, "Yedek kurulumu yazılamadı: " + vault_error_text(written.error(), std::nullopt));
    return;
  }
  vault_file_made(app);
  sign_in(app, std::move(backup->vault), *role, std::string(kBackupOperatorName));
  report_info(app, kSetup, "Zuna yedekten kuruldu — Operatörler sekmesinden ekip üyelerini yeniden ekleyebilirsin.");
  append_audit(app, "restore-vault", path_display_text(source));
  reload_entries(app);
  reload_operators(app);
}

bool unlock_name_given(const App& app) { return !trim_unicode_white_space(app.lock_form.unlock_name).empty(); }

std::string chosen_backup_line(const App& app) {
  return "Yedek: " + (app.lock_form.restore_source ? path_display_text(*app.lock_form.restore_source) : std::string());
}

// A locked vault still counts as loaded: with the file present, the offer goes as soon as the file
// has been read, before anyone signs in.
bool backup_setup_offered(const App& app) { return !app.vault_file_exists || !app.vault; }

}  // namespace zuna::desktop
