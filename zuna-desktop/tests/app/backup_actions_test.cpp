/*
 * Takes the vault through its two kinds of backup. One is an export under a password of its own,
 * which a merge reads back into the open vault; the other is a plain copy of the vault file into a
 * chosen folder, which can be verified later. The actions take passwords from backup_form and
 * paths from the fake dialog, and report through info_text, error_text and the audit log.
 * app.marker links the folder actions: it remembers the folder, the name and time of the last copy
 * and its SHA-256 stamp, so a verification needs an earlier copy or a marker filled by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/backup_actions.hpp"
#include "files/path_text.hpp"
#include "files/vault_copy.hpp"
#include "support/app_fixture.hpp"
#include "zuna/keys.hpp"
#include "zuna/operators.hpp"
#include "zuna/seal.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::SignedIn;
using testing::write_bytes;

// Longer than the eight characters an export asks for.
constexpr const char* kBackupPassword = "yedek-parolası";

struct BackupActions : SignedIn {
  std::filesystem::path backup = home / "arşiv.json";
  std::filesystem::path folder = home / "kopyalar";

  void SetUp() override {
    SignedIn::SetUp();
    // Quick derivations for the backups these tests write.
    app.vault->kdf_iterations = kMinIterations;
    app.error_text.clear();
    std::filesystem::create_directories(folder);
  }
  std::size_t events(std::string_view action) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < app.audit_log.size(); ++i) n += app.audit_log[i].action == action;
    return n;
  }
  const AuditEvent& newest() const { return app.audit_log[app.audit_log.size() - 1]; }
  // A vault save ends by renaming the temporary file over zuna.json, so counting those renames
  // counts the saves that got that far. Tests compare the number before and after a step.
  int saves() const {
    return static_cast<int>(std::ranges::count(files.log, std::string("rename zuna.json.tmp -> zuna.json")));
  }
  // Works on the vault directly. app.entries is a list of its own and shows the new entry only
  // after reload_entries.
  void add(std::string_view name, std::string_view vkn, std::string_view password) {
    VaultFileStore store(files, app.vault_path);
    ASSERT_TRUE(add_entry(*app.vault, new_public_entry(name, vkn, "kullanici", "", clock), password, store));
    reload_entries(app);
  }
  // For exports that must succeed. The password is set on every call because a finished export
  // empties the field. A failed ASSERT leaves just this helper, and the calling test runs on.
  void export_to(const std::filesystem::path& target) {
    app.backup_form.backup_password = SecretString(kBackupPassword);
    dialog.answer = target;
    export_backup_action(app);
    ASSERT_EQ(app.error_text, "");
  }
  // Checks no outcome itself, so that refused merges can go through it too; the caller reads the
  // texts.
  void merge_from(const std::filesystem::path& source, std::string_view password = kBackupPassword) {
    app.backup_form.restore_password = SecretString(password);
    dialog.answer = source;
    merge_backup_action(app);
  }
  void empty_the_vault() {
    VaultFileStore store(files, app.vault_path);
    // Walks a copy of the list, so that nothing done to the app's entries meanwhile can upset the
    // loop.
    for (const PublicEntry& entry : std::vector<PublicEntry>(app.entries)) {
      ASSERT_TRUE(delete_entry(*app.vault, entry.id.view(), store));
    }
    reload_entries(app);
  }
  // Usable only while the vault is unlocked and holds the id, as the reveal's result is taken to
  // be there.
  std::string password_of(std::string_view id) { return std::string(reveal_password(*app.vault, id)->view()); }
};

TEST_F(BackupActions, ExportThenMergeIntoAnEmptiedVaultRestoresEveryEntry) {
  // Two logins share one tax number and two entries have none, the second just blanks. A merge
  // that treated equal tax numbers within the backup as duplicates would lose some of them.
  add("Öz Ticaret", "1111111111", "öz-1");
  add("Öz Ticaret (ikinci giriş)", "1111111111", "öz-2");
  add("Vergisiz A", "", "boş-1");
  add("Vergisiz B", "  ", "boş-2");
  const std::vector<PublicEntry> before = app.entries;
  std::vector<std::string> passwords;
  // Read now, since the entries are deleted before the comparison at the end.
  for (const PublicEntry& e : before) passwords.push_back(password_of(e.id.view()));

  export_to(backup);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"save"});
  EXPECT_EQ(dialog.default_name, "zarvel-yedek.json");
  ASSERT_EQ(dialog.filters.size(), 1u);
  EXPECT_EQ(dialog.filters[0].name, "Zarvel yedeği");
  EXPECT_EQ(app.info_text, "Yedek yazıldı: " + path_display_text(backup));
  EXPECT_EQ(newest(), (AuditEvent{clock.unix, "Ayşe", "export", path_display_text(backup)}));
  EXPECT_EQ(app.marker.son_export, clock.unix);
  EXPECT_TRUE(app.backup_form.backup_password.empty());
  // The log has to show the backup being created under a temporary name, so that an earlier file
  // of the final name stays whole until the new one is ready.
  const std::string temporary = "create_new_file " + (home / "arşiv.json.tmp").filename().string();
  EXPECT_NE(std::ranges::find(files.log, temporary), files.log.end());
  EXPECT_FALSE(std::filesystem::exists(home / "arşiv.json.tmp"));
  EXPECT_TRUE(read_bytes(data / "yedek.json")->find("\"son_export\": 1700000000") != std::string::npos);

  empty_the_vault();
  const int saves_before = saves();
  merge_from(backup);
  EXPECT_EQ(app.info_text, "5 kayıt geri yüklendi, 0 kayıt zaten zunada (atlandı).");
  EXPECT_EQ(app.error_text, "");
  // Five entries but one save: the merge adds them together and writes the vault once.
  EXPECT_EQ(saves(), saves_before + 1);
  EXPECT_TRUE(app.backup_form.restore_password.empty());
  EXPECT_EQ(newest(), (AuditEvent{clock.unix, "Ayşe", "restore", path_display_text(backup)}));
  ASSERT_EQ(app.entries.size(), before.size());
  // A restored entry keeps its id, its place in the list and its creation time; it is not made
  // anew.
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(app.entries[i].id, before[i].id);
    EXPECT_EQ(app.entries[i].taxpayer_name, before[i].taxpayer_name);
    EXPECT_EQ(app.entries[i].created_at, before[i].created_at);
    EXPECT_EQ(password_of(before[i].id.view()), passwords[i]);
  }

  // A backup of the vault as it is adds nothing.
  merge_from(backup);
  EXPECT_EQ(app.info_text, "0 kayıt geri yüklendi, 5 kayıt zaten zunada (atlandı).");
  // Unchanged since the first merge: with nothing to add, the vault is not saved again.
  EXPECT_EQ(saves(), saves_before + 1);
}

TEST_F(BackupActions, MergeComparesWithTheOpenVaultAsItWas) {
  add("Boş Vergi", "", "p1");
  // The backup: a new login of the open taxpayer under spaces, one more
  // without a tax number, two entries whose notes a single add refuses
  // and one whose password the backup lacks.
  Vault source = *app.vault;
  // The entries go straight into the copy's session, past add_entry, which would refuse the long
  // notes.
  Session& s = *source.session;
  auto put = [&](std::string_view id, std::string_view vkn, std::string_view note, bool with_secret) {
    PublicEntry e = new_public_entry("Yedekten", vkn, "u", note, clock);
    e.id = SecretString(id);
    s.meta.public_entries.push_back(e);
    // Leaving the secret half out gives an entry that is listed in the backup but has no password
    // to open.
    if (with_secret) s.secret_entries->push_back({SecretString(id), "yedek-şifresi"});
  };
  put("yeni-aynı-vkn", " 1234567890 ", "", true);
  put("yeni-boş-vkn", "", "", true);
  put("uzun-not", "5555555555", std::string(300, 'n'), true);
  put("daha-uzun-not", "5555555556", std::string(400, 'n'), true);
  put("şifresiz", "6666666666", "", false);
  // Stands last to show that the merge goes on after entries it could not take.
  put("sonuncu", "7777777777", "", true);
  // Pushing to the list does not move this count, so it is brought into line before the export.
  s.meta.entry_count = static_cast<std::uint32_t>(s.meta.public_entries.size());
  auto file = export_backup(source, kBackupPassword);
  ASSERT_TRUE(file);
  write_bytes(backup, serialize_vault_file(*file));

  merge_from(backup);
  // The backup holds eight entries, 2 + 3 + 1 + 2. Added are "yeni-boş-vkn" and "sonuncu". Skipped
  // are the two the vault already has and "yeni-aynı-vkn", whose tax number equals an open one
  // once its spaces are gone. "şifresiz" has no password, and the two long notes are over 256.
  // Only the first of those refusals is quoted, hence 300 and not 400.
  EXPECT_EQ(app.info_text,
            "2 kayıt geri yüklendi, 3 kayıt zaten zunada (atlandı). 1 kayıt çözülemedi — yedekte şifresi açılamayan "
            "kayıtlar geri yüklenemedi. 2 kayıt eklenemedi: Sınır aşıldı (note): izin verilen 256, girilen 300.");
  EXPECT_EQ(app.error_text, "");
  std::vector<std::string> ids;
  for (const PublicEntry& e : app.entries) ids.emplace_back(e.id.view());
  // "Boş Vergi" has no tax number either, yet this entry comes in: two empty numbers do not count
  // as the same taxpayer.
  EXPECT_NE(std::ranges::find(ids, "yeni-boş-vkn"), ids.end());
  EXPECT_NE(std::ranges::find(ids, "sonuncu"), ids.end());
  EXPECT_EQ(std::ranges::find(ids, "yeni-aynı-vkn"), ids.end());
}

TEST_F(BackupActions, MergeRefusalsSayWhereItStopped) {
  export_to(backup);
  // Unreadable: the password stays in its field.
  write_bytes(home / "bozuk.json", "{}");
  merge_from(home / "bozuk.json");
  EXPECT_EQ(app.error_text, "Yedek okunamadı: Zuna değiştirilmiş veya bozuk — işlem reddedildi.");
  EXPECT_EQ(app.backup_form.restore_password, kBackupPassword);
  // A wrong password empties the field; the vault is untouched.
  merge_from(backup, "yanlış-parola");
  EXPECT_EQ(app.error_text, "Yedek şifresi hatalı veya dosya bozuk — zuna değişmedi: Parola hatalı.");
  EXPECT_TRUE(app.backup_form.restore_password.empty());
  // Neither refusal got as far as a merge, so neither is recorded as one.
  EXPECT_EQ(events("restore"), 0u);
  // A cancelled dialog does nothing.
  app.error_text = "eski";
  dialog.answer.reset();
  merge_backup_action(app);
  // The text of an earlier action is cleared even when the dialog is cancelled.
  EXPECT_EQ(app.error_text, "");
}

TEST_F(BackupActions, MergeWhoseSaveFailsAddsNothing) {
  export_to(backup);
  empty_the_vault();
  // A directory under the temporary name makes the save fail at its first write, before the vault
  // file itself is touched.
  std::filesystem::create_directories(data / "zuna.json.tmp");
  merge_from(backup);
  // The counts tell what was really saved, so the entry that was ready to come in is not counted.
  EXPECT_EQ(app.info_text, "0 kayıt geri yüklendi, 0 kayıt zaten zunada (atlandı).");
  EXPECT_TRUE(app.error_text.starts_with("Depolama hatası: geçici yazım: ")) << app.error_text;
  EXPECT_TRUE(app.entries.empty());
  // The merge is recorded even though its save failed.
  EXPECT_EQ(events("restore"), 1u);
}

TEST_F(BackupActions, MergeOnASessionThatRanOutLocksOnce) {
  export_to(backup);
  empty_the_vault();
  // Past the idle limit. Nothing calls lock_when_idle here: the merge itself meets the expired
  // session and locks the app.
  clock.mono += std::chrono::minutes(11);
  merge_from(backup);
  EXPECT_FALSE(app.role);
  EXPECT_EQ(app.error_text, "Zuna kilitli — yeniden kilidini açın.");
  EXPECT_EQ(events("lock"), 1u);
  // The lock is recorded after "restore" and still names "Ayşe", so the event has to be written
  // before locking takes the operator's name away.
  EXPECT_EQ(newest(), (AuditEvent{clock.unix, "Ayşe", "lock", "idle"}));
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 2].action, "restore");
}

TEST_F(BackupActions, ExportRefusals) {
  // Characters, not bytes, count.
  app.backup_form.backup_password = SecretString("çğışöüÇ");
  dialog.answer = backup;
  export_backup_action(app);
  // Seven letters of two bytes each in UTF-8: the 14 bytes would satisfy a minimum of 8, the 7
  // characters do not.
  EXPECT_EQ(app.error_text, "Yedek parolası en az 8 karakter olmalı.");
  EXPECT_TRUE(dialog.calls.empty());
  EXPECT_EQ(app.backup_form.backup_password, "çğışöüÇ");

  // The program's own files are never replaced.
  for (const std::filesystem::path& own : {data / "zuna.json", data / "zuna.json.bak", data / "zuna.json.tmp",
                                           data / "audit.jsonl", data / "bridge.json", data / "." / "zuna.json"}) {
    SCOPED_TRACE(own.string());
    // Eight characters, so the length check passes and the chosen path is what stops the export.
    app.backup_form.backup_password = SecretString("çğışöüÇİ");
    dialog.answer = own;
    export_backup_action(app);
    EXPECT_EQ(app.error_text, "Yedek yazılamadı: bu ad programın kendi dosyasına ait — başka bir ad seçin.");
    // No vault has been written in this test, so these names are refused although no such file
    // exists yet.
    EXPECT_FALSE(std::filesystem::exists(own));
  }

  // A failed write keeps the former backup and the password.
  write_bytes(backup, "eski yedek");
  // A directory in the temporary file's place makes the write fail before the former backup is
  // replaced.
  std::filesystem::create_directories(home / "arşiv.json.tmp");
  dialog.answer = backup;
  export_backup_action(app);
  EXPECT_TRUE(app.error_text.starts_with("Yedek yazılamadı: ")) << app.error_text;
  EXPECT_EQ(read_bytes(backup), "eski yedek");
  // Set in the last round of the loop above: neither the refused path nor the failed write empties
  // the field.
  EXPECT_EQ(app.backup_form.backup_password, "çğışöüÇİ");

  // A signed-in role that may not export.
  app.vault->session->role = Role::Editor;
  // The role is held both in the session and in the app, and the two are changed together to stay
  // in step.
  app.role = Role::Editor;
  dialog.answer = home / "başka.json";
  export_backup_action(app);
  EXPECT_EQ(app.error_text,
            "Yedek üretilemedi (yetkili rolü yedek alamaz olabilir): Bu işlem için yetkin yok (rol: yetkili).");
  EXPECT_EQ(events("export"), 0u);
}

TEST_F(BackupActions, AnExportTooLargeToReadBackIsRefusedBeforeWriting) {
  Session& s = *app.vault->session;
  // Adds 999 entries with five texts of 256 bytes, about 1.28 million bytes. It is the serialized
  // file, larger than the texts it holds, that passes the limit of 5,242,880.
  while (s.meta.public_entries.size() < 1000) {
    PublicEntry e = new_public_entry(std::string(256, 'a'), std::string(256, 'v'), std::string(256, 'u'),
                                     std::string(256, 'n'), clock);
    // Has to come before the entry is moved into the public list, because it still needs the
    // entry's id.
    s.secret_entries->push_back({e.id, SecretString(std::string(256, 'p'))});
    s.meta.public_entries.push_back(std::move(e));
  }
  s.meta.entry_count = 1000;
  app.backup_form.backup_password = SecretString(kBackupPassword);
  dialog.answer = backup;
  export_backup_action(app);
  EXPECT_TRUE(app.error_text.starts_with("Yedek serileştirilemedi, dosyaya dokunulmadı: Sınır aşıldı (vault_file): "
                                         "izin verilen 5242880, girilen "))
      << app.error_text;
  // The size is checked on the finished text, before a file is created, so not even the temporary
  // one appears.
  EXPECT_FALSE(std::filesystem::exists(backup));
  EXPECT_FALSE(std::filesystem::exists(home / "arşiv.json.tmp"));
}

TEST_F(BackupActions, FolderCopyAndVerification) {
  // A folder copy is taken from the vault file on disk and not from the open session, so that file
  // has to exist.
  write_vault();
  // Without a folder.
  copy_vault_now(app);
  EXPECT_EQ(app.error_text, "Önce yedek klasörü seçin.");
  verify_last_copy(app);
  EXPECT_EQ(app.error_text, "Doğrulanacak kopya yok — önce kopya alın.");
  EXPECT_EQ(backup_status_text(app), "Otomatik kopya kapalı ve hiç yedek yok");

  dialog.answer = folder;
  choose_backup_folder_action(app);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"folder"});
  EXPECT_EQ(app.marker.klasor, path_display_text(folder));
  EXPECT_EQ(app.info_text,
            "Yedek klasörü ayarlandı — uygulama açıkken en erken 20 saatte bir şifreli kopya alınacak.");
  EXPECT_EQ(newest(), (AuditEvent{clock.unix, "Ayşe", "backup-ayar", "klasör"}));
  EXPECT_EQ(backup_status_text(app), "Klasör: " + path_display_text(folder) + " · henüz kopya alınmadı");

  copy_vault_now(app);
  // The name depends on clock.unix, so it is worked out before the clock moves on below.
  const std::string name = vault_copy_file_name(clock.unix);
  EXPECT_EQ(app.info_text, "Yedek kopyası alındı: " + name);
  EXPECT_EQ(app.marker.kopya_dosya, name);
  EXPECT_EQ(app.marker.son_kopya, clock.unix);
  EXPECT_EQ(newest(), (AuditEvent{clock.unix, "Ayşe", "backup-disk", name}));
  // 7200 seconds are exactly two hours, which the status shows as "2 sa önce".
  clock.unix += 7200;
  EXPECT_EQ(backup_status_text(app), "Klasör: " + path_display_text(folder) + " · son yedek: 2 sa önce");

  verify_last_copy(app);
  const VaultFileV2& file = testing::unlocked_vault().file;
  const std::string summary = "Biçim 2 · devir " + std::to_string(file.revision) + " · 1 operatör payı · ";
  EXPECT_EQ(app.info_text, "Yedek sağlam: " + summary + "SHA-256 damgası doğrulandı");
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(newest(), (AuditEvent{clock.unix, "Ayşe", "backup-dogrula", name}));

  // One changed byte inside a ciphertext keeps the structure but not the
  // stamp.
  std::string bytes = *read_bytes(folder / name);
  VaultFileV2 changed = *deserialize_vault_file(bytes);
  changed.metadata.ciphertext[0] ^= 0x01;
  write_bytes(folder / name, serialize_vault_file(changed));
  // Guards the setup: if the structure were broken too, the error below could not be put down to
  // the stamp.
  ASSERT_TRUE(validate_vault_file(changed));
  // The failure replaces the earlier "Yedek sağlam" of the same check.
  verify_last_copy(app);
  EXPECT_EQ(app.error_text,
            "Yedek doğrulanamadı: DİKKAT: SHA-256 damgası UYUŞMUYOR — dosya kopyalandıktan sonra değişmiş olabilir");
  EXPECT_EQ(app.info_text, "");
  // A failed verification is recorded as well: one event for the sound copy, one for the changed
  // one.
  EXPECT_EQ(events("backup-dogrula"), 2u);

  // Without a stamp only the structure is checked.
  app.marker.kopya_sha.reset();
  verify_last_copy(app);
  // The changed byte is still in the copy. The structure alone cannot show it, so the text says
  // that nothing more was checked.
  EXPECT_EQ(app.info_text, "Yedek sağlam: " + summary + "damga kaydı yok — yalnız yapı denetlendi");
  EXPECT_EQ(app.error_text, "");

  // Another folder: nothing there to verify until a copy is taken.
  dialog.answer = home.path();
  choose_backup_folder_action(app);
  // The name and the stamp belong to a file in the former folder, so choosing another one drops
  // them.
  EXPECT_FALSE(app.marker.kopya_dosya);
  EXPECT_FALSE(app.marker.kopya_sha);
  verify_last_copy(app);
  EXPECT_EQ(app.error_text, "Doğrulanacak kopya yok — önce kopya alın.");
}

TEST_F(BackupActions, VerificationVerdicts) {
  // Filled by hand instead of by taking a copy, so that arbitrary bytes can stand under the name
  // the marker points to.
  app.marker.klasor = path_display_text(folder);
  app.marker.kopya_dosya = "kopya.json";
  const std::filesystem::path copy = folder / "kopya.json";
  VaultFileV2 unsound = testing::unlocked_vault().file;
  // Without shares the file can still be written and parsed, but it fails validation, which gives
  // the "unsound" case.
  unsound.meta_shares.clear();
  struct Case {
    const char* what;
    std::optional<std::string> bytes;
    std::string verdict;
  };
  // 5,242,881 spaces are one byte over the limit and are refused for their size. 5,242,880 are
  // still read and fail as not being a vault file, so the limit itself is allowed.
  const Case cases[] = {
      {"too large", std::string(5242881, ' '), "yedek boyut sınırının üstünde — doğrulanmadı"},
      {"exactly the limit, no vault file", std::string(5242880, ' '),
       "yedek zuna zarfı okunamadı (bozuk ya da zuna dosyası değil)"},
      {"no vault file", std::string("{\"format\": 2}"), "yedek zuna zarfı okunamadı (bozuk ya da zuna dosyası değil)"},
      {"unsound", serialize_vault_file(unsound),
       "yedek yapısal denetmeyi geçemedi: " + validate_vault_file(unsound).error().message()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(copy);
    if (c.bytes) write_bytes(copy, *c.bytes);
    verify_last_copy(app);
    EXPECT_EQ(app.error_text, "Yedek doğrulanamadı: " + c.verdict);
  }
  std::filesystem::remove(copy);
  verify_last_copy(app);
  // With the file removed, the text ends in the system's own code 2, file not found.
  EXPECT_TRUE(app.error_text.starts_with("Yedek doğrulanamadı: yedek okunamadı: ") &&
              app.error_text.ends_with(" (os error 2)"))
      << app.error_text;
  // Every attempt is recorded whatever its verdict: one for each case and one for the missing
  // file.
  EXPECT_EQ(events("backup-dogrula"), std::size(cases) + 1);
}

TEST_F(BackupActions, CopyFailuresAndAMarkerThatCannotBeWritten) {
  // The folder is set, so the missing vault file is what stops the first copy.
  app.marker.klasor = path_display_text(folder);
  copy_vault_now(app);
  EXPECT_EQ(app.error_text, "Zuna dosyası yok — kopyalanacak bir şey yok.");
  write_vault();
  // Blocks the marker's temporary file. The copy itself is on disk by then, so the outcome is
  // reported as information, kept in app.marker and recorded like any other copy.
  std::filesystem::create_directories(data / "yedek.json.tmp");
  copy_vault_now(app);
  EXPECT_TRUE(app.info_text.starts_with("Kopya yazıldı ama işaretcisi kaydedilemedi: ")) << app.info_text;
  EXPECT_EQ(app.marker.son_kopya, clock.unix);
  EXPECT_EQ(newest().action, "backup-disk");
  // The same second again: the copy's own text.
  copy_vault_now(app);
  // The clock has not moved, so the second copy gets the first one's name, and the file already
  // there is not replaced.
  EXPECT_TRUE(app.error_text.starts_with("kopya yazılamadı: ")) << app.error_text;

  // A folder chosen while the marker cannot be written stays for the run.
  dialog.answer = home.path();
  choose_backup_folder_action(app);
  EXPECT_TRUE(app.error_text.starts_with("Ayar kaydedilemedi: ")) << app.error_text;
  // The marker in memory takes the new folder even though its file could not be saved.
  EXPECT_EQ(app.marker.klasor, path_display_text(home.path()));
}

}  // namespace
}  // namespace zuna::desktop
