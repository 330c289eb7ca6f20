#pragma once
// The forms of the screens, one struct each. Every secret field is a
// SecretString and is listed in `App::for_each_form_secret`, which the lock
// wipes through.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zuna/import/import_model.hpp"
#include "zuna/records.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop {

// The lock screen: unlocking, the first-use form and the set-up from a
// backup.
struct LockForm {
  std::string unlock_name;
  SecretString unlock_password;
  std::string create_name;  // the first "yönetici"
  SecretString create_password;
  SecretString create_password_repeat;
  std::optional<std::filesystem::path> restore_source;  // the backup chosen for the set-up
};

// The passwords of backup files: one to export with, and one to open a
// backup with, shared by the lock screen's set-up and the backup section's
// merge.
struct BackupForm {
  SecretString backup_password;
  SecretString restore_password;
};

// The operators page: a new operator, and a new password for one.
struct OperatorForm {
  std::string new_operator_name;
  SecretString new_operator_password;
  Role new_operator_role = Role::Viewer;
  std::string rotate_operator_name;  // empty while no operator is chosen
  SecretString rotate_password;
};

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

// A taxpayer list read from a file, waiting for the operator's
// confirmation. Every text of a row is a wiping type, so a row password is
// zeroed whenever the preview or one of its rows goes.
struct ImportPreview {
  std::string file_name;  // the chosen file's path as shown; the audit target
  std::vector<ImportRow> rows;
  std::vector<std::string> warnings;
};

}  // namespace zuna::desktop
