#pragma once
// The backup section's actions: a backup file exported under its own
// password, the missing entries merged back from one, the folder for
// copies, a copy taken at once and the last copy verified.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace zuna::desktop {

struct App;

inline constexpr std::string_view kDefaultBackupFileName = "zarvel-yedek.json";
inline constexpr std::size_t kMinBackupPasswordChars = 8;

// "Yedek al": the password's length, the save dialog, then the export.
void export_backup_action(App& app);
// The export into `target`, written beside it as `target` + ".tmp" first.
void export_backup_to(App& app, const std::filesystem::path& target);

// "Yedekten eksikleri ekle": the open dialog, then the merge.
void merge_backup_action(App& app);
// The entries of the backup at `source` that the open vault lacks, added
// in one save.
void merge_backup_from(App& app, const std::filesystem::path& source);

// "Klasör seç": the folder dialog, then the folder.
void choose_backup_folder_action(App& app);
void set_backup_folder(App& app, const std::filesystem::path& folder);

// "Şimdi kopyala".
void copy_vault_now(App& app);
// "Yedeği doğrula": the last copy, by its structure and its digest.
void verify_last_copy(App& app);

// The status line of the section, from the marker.
std::string backup_status_text(const App& app);

}  // namespace zuna::desktop
