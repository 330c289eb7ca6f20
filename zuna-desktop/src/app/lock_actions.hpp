#pragma once
// The lock screen's actions: unlocking, the recovery of the previous vault
// file, the first vault, and the set-up from a backup file. Each reports on
// the App's status lines.

#include <string>

namespace zuna::desktop {

struct App;

// "Aç": signs in with the name and password of the unlock form.
void unlock_action(App& app);
// "Yedekten geri getir": `zuna.json.bak` becomes the vault file, locked.
void recover_from_bak_action(App& app);
// "Zunayı oluştur": the first vault, its creator signed in as "yönetici".
void create_vault_action(App& app);
// "Yedekten kur": the backup file chosen in the open dialog.
void choose_backup_action(App& app);
// "Vazgeç": the chosen backup and its password are let go.
void cancel_backup_setup(App& app);
// "Kur": the chosen backup becomes the vault file and "yedek" is signed in.
void setup_from_backup_action(App& app);

// The unlock form's name is not blank: the focus then starts in the
// password field.
bool unlock_name_given(const App& app);

// "Yedek: " and the chosen backup's path as it can be shown.
std::string chosen_backup_line(const App& app);

// The set-up from a backup is offered: below the first-use form, and below
// the unlock form when the vault file is there but did not load.
bool backup_setup_offered(const App& app);

}  // namespace zuna::desktop
