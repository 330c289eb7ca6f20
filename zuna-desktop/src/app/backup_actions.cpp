/*
 * Writes backup files, merges them back, copies the vault file into a chosen folder and verifies
 * the last copy. Exporting, merging and choosing a folder are split in two: one function runs the
 * dialog, a second takes the path and does the work, so the work can run without a dialog. The
 * marker in App ties the copies together: taking a copy fills it, changing the folder drops the
 * last copy's name and digest, and verification and the status line read it. Results go to the
 * operator as info or error notices, and finished operations also leave an audit event.
 */
#include "app/backup_actions.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/automatic_copy.hpp"
#include "app/edit_state.hpp"
#include "app/file_choice.hpp"
#include "app/password_rule.hpp"
#include "app/role_labels.hpp"
#include "app/session_actions.hpp"
#include "app/user_texts.hpp"
#include "files/durable_write.hpp"
#include "files/program_files.hpp"
#include "files/vault_copy.hpp"
#include "files/vault_file_store.hpp"
#include "platform/path_encoding.hpp"
#include "zuna/entries.hpp"
#include "zuna/file_limits.hpp"
#include "zuna/operators.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

constexpr std::string_view kExport = "export backup";
constexpr std::string_view kMerge = "merge backup";
constexpr std::string_view kChooseFolder = "choose backup folder";
constexpr std::string_view kCopyNow = "copy vault now";
constexpr std::string_view kVerify = "verify last copy";

// A clock set before 1970 gives 0, so a negative time never reaches the marker or the status line
// from here.
std::int64_t unix_now(const App& app) { return std::max<std::int64_t>(app.services.clock->unix_seconds(), 0); }

// Writes the whole in-memory marker, so change app.marker first. The status goes back to the
// caller because a failure weighs differently: it ends set_backup_folder, changes the notice of
// copy_vault_now and is ignored after an export.
IoStatus save_marker(App& app) {
  return write_backup_marker(*app.services.files, app.data_folder() / kMarkerFileName, app.marker);
}

// A backup entry that a single add refuses for its own texts is counted as
// not restored; the merge goes on with the next one.
bool refuses_the_entry(const VaultError& error) {
  // A limit on "entries" is the exception because it concerns the vault as a whole and not one
  // entry's texts. It therefore stops the merge in restore_missing instead of being counted as a
  // refusal.
  return error.kind == ErrorKind::InvalidFormat ||
         (error.kind == ErrorKind::LimitExceeded && error.what != "entries");
}

// An entry handled by restore_missing falls into exactly one of the four counts. The entry whose
// error stops the merge, and those after it, are in none of them, so the sum can be smaller than
// the backup.
struct MergeCounts {
  std::size_t added = 0;
  std::size_t present = 0;
  std::size_t failed = 0;   // the password could not be opened
  std::size_t refused = 0;  // the add refused the entry's own texts
  std::string first_refusal;
};

// With 3 added, 2 present, 0 failed and 1 refused for reason X, the text reads "3 kayıt geri
// yüklendi, 2 kayıt zaten zunada (atlandı). 1 kayıt eklenemedi: X."
std::string merge_summary(const MergeCounts& counts) {
  std::string text = std::to_string(counts.added) + " kayıt geri yüklendi, " + std::to_string(counts.present) +
                     " kayıt zaten zunada (atlandı).";
  if (counts.failed > 0) {
    text += " " + std::to_string(counts.failed) +
            " kayıt çözülemedi — yedekte şifresi açılamayan kayıtlar geri yüklenemedi.";
  }
  if (counts.refused > 0) {
    text += " " + std::to_string(counts.refused) + " kayıt eklenemedi: " + counts.first_refusal;
    // The refusal text may or may not bring its own full stop; this keeps the sentence from ending
    // in two.
    if (!text.ends_with('.')) text += '.';
  }
  return text;
}

// Adds what the open vault lacks, compared with its entries as they were
// before the merge; gives the error that stopped it, if any.
std::optional<VaultError> restore_missing(App& app, Vault& backup, const std::vector<PublicEntry>& backup_entries,
                                          MergeCounts& counts) {
  auto open = list_entries(*app.vault);
  if (!open) return std::move(open).error();
  // Both sets hold views into the texts of `open`, so that list has to outlive them and stay
  // unchanged while they are in use.
  std::unordered_set<std::string_view> open_ids;
  std::unordered_set<std::string_view> open_tax_numbers;
  for (const PublicEntry& entry : *open) {
    open_ids.insert(entry.id.view());
    // An empty tax number names no taxpayer, so it never matches.
    const std::string_view t = trim_unicode_white_space(entry.vkn.view());
    if (!t.empty()) open_tax_numbers.insert(t);
  }

  std::optional<VaultError> stop;
  EntryBatch batch(*app.vault);
  for (const PublicEntry& entry : backup_entries) {
    // Either match is enough: the same id, or the same trimmed tax number under another id. The
    // sets are not extended during the loop, so two backup entries that share a tax number missing
    // from the open vault both reach the add.
    if (open_ids.contains(entry.id.view()) ||
        open_tax_numbers.contains(trim_unicode_white_space(entry.vkn.view()))) {
      ++counts.present;
      continue;
    }
    // Needs `backup` to be unlocked still. A password that does not open costs only its own entry,
    // and the loop goes on.
    auto password = reveal_password(backup, entry.id.view());
    if (!password) {
      ++counts.failed;
      continue;
    }
    // The revealed copy is wiped when it goes, whatever the add said.
    Status added = batch.add(entry, password->view());
    if (added) {
      ++counts.added;
    } else if (added.error().kind == ErrorKind::AlreadyExists) {
      // The add found a duplicate that the two sets did not show, so it counts as present and not
      // as an error.
      ++counts.present;
    } else if (refuses_the_entry(added.error())) {
      // Only the first refusal's reason is kept for the summary; later ones just raise the count.
      if (counts.refused++ == 0) counts.first_refusal = vault_error_text(added.error(), app.role);
    } else {
      // Leaves the loop but not the function: entries added before this error are still committed
      // below.
      stop = std::move(added).error();
      break;
    }
  }
  VaultFileStore store(*app.services.files, app.vault_path);
  // Nothing is added when the one save fails.
  if (Status saved = batch.commit(store); !saved) {
    counts.added = 0;
    // Replaces an error from the loop, since the failed save is what decides that nothing was
    // restored.
    stop = std::move(saved).error();
  }
  return stop;
}

// A missing digest is worded differently from a mismatch: without one, only the structure was
// checked. verify_copy_file rejects the mismatch but accepts the missing digest.
std::string stamp_text(const std::optional<std::string>& recorded, const std::string& digest) {
  if (!recorded) return "damga kaydı yok — yalnız yapı denetlendi";
  if (*recorded != digest) return "DİKKAT: SHA-256 damgası UYUŞMUYOR — dosya kopyalandıktan sonra değişmiş olabilir";
  return "SHA-256 damgası doğrulandı";
}

// The text is only the second half of a notice; verify_last_copy puts the success or failure
// wording before it.
struct Verdict {
  bool sound = false;
  std::string text;
};

Verdict copy_failure_verdict(const VaultFileFailure& failure, std::string_view too_large) {
  switch (failure.step) {
    case VaultFileStep::Read:
      // A failed read without a read error is taken as a file above the size limit. The size check
      // in verify_copy_file usually catches this first, but the file can grow between that check
      // and the read.
      if (!failure.read_error) return {false, std::string(too_large)};
      return {false, "yedek okunamadı: " + failure.read_error->text};
    case VaultFileStep::Parse: return {false, "yedek zuna zarfı okunamadı (bozuk ya da zuna dosyası değil)"};
    // Leaves the switch for the return below, which names the structural error.
    case VaultFileStep::Validate: break;
  }
  return {false, "yedek yapısal denetmeyi geçemedi: " + failure.error.message()};
}

// Checks the size, then the structure, then the digest, and stops at the first failure. No
// password is involved, so a sound verdict does not say that the entries can be decrypted.
Verdict verify_copy_file(App& app, const std::filesystem::path& path,
                         const std::optional<std::string>& recorded_digest) {
  FileSystem& files = *app.services.files;
  auto info = files.metadata(path);
  if (!info) return {false, "yedek okunamadı: " + info.error().text};
  constexpr std::string_view kTooLarge = "yedek boyut sınırının üstünde — doğrulanmadı";
  // Refuses an oversized file before its content is read. A file of exactly kMaxFileBytes still
  // passes.
  if (info->size > kMaxFileBytes) return {false, std::string(kTooLarge)};
  // The copy lies in the operator's folder, perhaps a shared one: whatever
  // stands under its name now is read as a chosen file.
  auto copy = open_chosen_vault_file(files, path, *app.services.clock);
  if (!copy) return copy_failure_verdict(copy.error(), kTooLarge);
  const VaultFileV2& file = copy->vault.file;
  std::string stamp = stamp_text(recorded_digest, copy->sha256_hex);
  // A copy changed after it was taken is no sound copy.
  if (recorded_digest && *recorded_digest != copy->sha256_hex) return {false, std::move(stamp)};
  return {true, "Biçim " + std::to_string(file.format) + " · devir " + std::to_string(file.revision) + " · " +
                    std::to_string(file.meta_shares.size()) + " operatör payı · " + stamp};
}

}  // namespace

// The password's length is checked before the dialog opens, so the operator does not choose a name
// for an export that cannot start. With the minimum of 8, a password of 7 characters ends here.
void export_backup_action(App& app) {
  app.error_text.clear();
  if (auto too_short =
          short_password_text(app.backup_form.backup_password.view(), "Yedek parolası", kMinBackupPasswordChars)) {
    report_error(app, kExport, std::move(*too_short));
    return;
  }
  auto target =
      chosen_path(app, kExport, app.services.file_dialog->save_file(kDefaultBackupFileName, backup_file_filters()));
  // Covers both a cancelled dialog and a vault that is no longer open once the dialog has closed.
  if (!target || !app.vault) return;
  export_backup_to(app, *target);
}

void export_backup_to(App& app, const std::filesystem::path& target) {
  if (!app.vault) return;
  // Comes before any work, because writing to such a name would replace one of the program's own
  // files with the backup.
  if (is_program_file(target, app.vault_path, app.data_folder())) {
    report_error(app, kExport, "Yedek yazılamadı: bu ad programın kendi dosyasına ait — başka bir ad seçin.");
    return;
  }
  auto backup = export_backup(*app.vault, app.backup_form.backup_password.view());
  if (!backup) {
    lock_if_locked(app, kExport, backup.error(),
                   "Yedek üretilemedi (" + std::string(long_role_label(app.role.value_or(Role::Viewer))) +
                       " rolü yedek alamaz olabilir): ");
    return;
  }
  const std::string text = serialize_vault_file(*backup);
  // A larger file could never be read back.
  if (text.size() > kMaxFileBytes) {
    report_error(app, kExport,
                 "Yedek serileştirilemedi, dosyaya dokunulmadı: " +
                     vault_error_text(VaultError::limit_exceeded("vault_file", kMaxFileBytes, text.size()), app.role));
    return;
  }
  if (IoStatus written = replace_chosen_file(*app.services.files, target, text); !written) {
    report_error(app, kExport, "Yedek yazılamadı: " + written.error().text);
    return;
  }
  // The password goes only after the file is written; the earlier returns leave it in the form for
  // another try.
  app.backup_form.backup_password.release();
  forget_edit_state(app);
  const std::string shown = path_display_text(target);
  report_info(app, kExport, "Yedek yazıldı: " + shown);
  append_audit(app, "export", shown);
  // Lets backup_status_text show this export as the last backup when it is newer than the last
  // copy.
  app.marker.son_export = unix_now(app);
  // The backup is written; a marker that could not follow is no failure.
  (void)save_marker(app);
}

void merge_backup_action(App& app) {
  app.error_text.clear();
  auto source = chosen_path(app, kMerge, app.services.file_dialog->open_file(backup_file_filters()));
  if (!source) return;
  merge_backup_from(app, *source);
}

void merge_backup_from(App& app, const std::filesystem::path& source) {
  if (!app.vault) return;
  auto opened = open_chosen_vault_file(*app.services.files, source, *app.services.clock);
  if (!opened) {
    report_error(app, kMerge, "Yedek okunamadı: " + vault_error_text(opened.error().error, app.role));
    return;
  }
  Vault backup = std::move(opened->vault);
  {
    // Takes the password out of the form before the unlock, so it is gone at the end of this block
    // whether or not it was right. After a wrong password the operator has to type it again.
    SecretString password = std::move(app.backup_form.restore_password);
    app.backup_form.restore_password.release();
    forget_edit_state(app);
    // A backup is opened under one fixed operator name, not under the name of whoever is signed
    // in.
    auto unlocked = unlock_vault(backup, kBackupOperatorName, password.view());
    if (!unlocked) {
      report_error(app, kMerge,
                   "Yedek şifresi hatalı veya dosya bozuk — zuna değişmedi: " +
                       vault_error_text(unlocked.error(), app.role));
      drop_vault(backup);
      return;
    }
  }
  auto backup_entries = list_entries(backup);
  if (!backup_entries) {
    report_error(app, kMerge, "Yedek çözülemedi: " + vault_error_text(backup_entries.error(), std::nullopt));
    drop_vault(backup);
    return;
  }

  MergeCounts counts;
  std::optional<VaultError> stop = restore_missing(app, backup, *backup_entries, counts);
  // Has to follow restore_missing, which reveals passwords from the backup, and comes before the
  // reporting so the backup is not open longer than needed.
  lock_vault(backup);
  // Recorded even when the merge stopped early; the event names the source file, and the notice
  // below carries the counts and the error.
  append_audit(app, "restore", path_display_text(source));
  end_entry_batch(app, kMerge, merge_summary(counts), stop,
                  [&](const VaultError& error) { return vault_error_text(error, app.role); });
  drop_vault(backup);
}

void choose_backup_folder_action(App& app) {
  auto folder = chosen_path(app, kChooseFolder, app.services.file_dialog->pick_folder());
  if (!folder) return;
  set_backup_folder(app, *folder);
}

void set_backup_folder(App& app, const std::filesystem::path& folder) {
  // The marker keeps the folder as text; one that text cannot name exactly
  // would send the copies somewhere else.
  const std::string text = path_display_text(folder);
  if (text != path_identity_bytes(folder)) {
    report_error(app, kChooseFolder, "Bu klasörün adı Unicode metin olarak yazılamıyor — başka bir klasör seçin.");
    return;
  }
  app.marker.klasor = text;
  // The last copy lies in the old folder: nothing here to verify yet.
  app.marker.kopya_dosya.reset();
  app.marker.kopya_sha.reset();
  if (IoStatus saved = save_marker(app); !saved) {
    report_error(app, kChooseFolder, "Ayar kaydedilemedi: " + saved.error().text);
    return;
  }
  report_info(app, kChooseFolder,
              "Yedek klasörü ayarlandı — uygulama açıkken en erken " + std::to_string(kAutoCopyIntervalSecs / 3600) +
                  " saatte bir şifreli kopya alınacak.");
  append_audit(app, "backup-ayar", "klasör");
}

// Copies the vault file as it stands on disk, so no open vault is needed, only a chosen folder.
void copy_vault_now(App& app) {
  app.error_text.clear();
  if (!app.marker.klasor) {
    report_error(app, kCopyNow, "Önce yedek klasörü seçin.");
    return;
  }
  FileSystem& files = *app.services.files;
  const std::filesystem::path vault = app.data_folder() / kVaultFileName;
  if (!files.metadata(vault)) {
    report_error(app, kCopyNow, "Zuna dosyası yok — kopyalanacak bir şey yok.");
    return;
  }
  auto copy = copy_vault_to_folder(files, vault, path_from_utf8(*app.marker.klasor), unix_now(app));
  if (!copy) {
    report_error(app, kCopyNow, copy.error());
    return;
  }
  // The copy is moved into the marker here, so the label returned is what the notice and the audit
  // event use afterwards.
  const std::string label = record_copy_in_marker(app.marker, std::move(*copy), unix_now(app));
  // The copy already exists at this point, so a failed marker write changes only the wording of
  // the notice; the audit event is recorded either way.
  const IoStatus saved = save_marker(app);
  report_info(app, kCopyNow,
              saved ? "Yedek kopyası alındı: " + label
                    : "Kopya yazıldı ama işaretcisi kaydedilemedi: " + saved.error().text);
  append_audit(app, "backup-disk", label);
}

void verify_last_copy(App& app) {
  app.error_text.clear();
  const Marker& marker = app.marker;
  // The digest is not required here: without it the copy is still checked for structure, and the
  // verdict says so.
  if (!marker.klasor || !marker.kopya_dosya) {
    report_error(app, kVerify, "Doğrulanacak kopya yok — önce kopya alın.");
    return;
  }
  const std::filesystem::path copy = path_from_utf8(*marker.klasor) / path_from_utf8(*marker.kopya_dosya);
  const Verdict verdict = verify_copy_file(app, copy, marker.kopya_sha);
  if (verdict.sound) {
    report_info(app, kVerify, "Yedek sağlam: " + verdict.text);
  } else {
    report_error(app, kVerify, "Yedek doğrulanamadı: " + verdict.text);
  }
  // Recorded for a sound and a failed verdict alike.
  append_audit(app, "backup-dogrula", *app.marker.kopya_dosya);
}

std::string backup_status_text(const App& app) {
  const Marker& marker = app.marker;
  std::optional<std::int64_t> last = marker.son_kopya;
  // The later of copy and export counts as the last backup. With a copy at 1000 and an export at
  // 5000 the line shows 5000; with only one of them, that one is used.
  if (marker.son_export && (!last || *marker.son_export > *last)) last = marker.son_export;
  if (!marker.klasor) {
    if (!last) return "Otomatik kopya kapalı ve hiç yedek yok";
    return "Otomatik kopya kapalı (klasör seçilmedi) · son yedek: " +
           format_time_ago(*last, unix_now(app));
  }
  if (!last) return "Klasör: " + *marker.klasor + " · henüz kopya alınmadı";
  return "Klasör: " + *marker.klasor + " · son yedek: " + format_time_ago(*last, unix_now(app));
}

}  // namespace zuna::desktop
