#include <gtest/gtest.h>

#include <algorithm>

#include "app/lock_actions.hpp"
#include "files/path_text.hpp"
#include "support/app_fixture.hpp"
#include "zuna/operators.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

using testing::AppTest;
using testing::Capture;
using testing::read_bytes;
using testing::unlocked_vault;
using testing::write_bytes;

// Has to be the password unlocked_vault() gives "Ayşe", since team_files() does not set it but
// takes that vault as it comes.
constexpr const char* kAdminPassword = "uzun-bir-parola";
constexpr const char* kEditorPassword = "yetkili-parolası";
constexpr const char* kViewerPassword = "asistan-parolası";
// Opens the backup only. It differs from the three sign-in passwords, so a set-up cannot succeed
// by using one of those.
constexpr const char* kBackupPassword = "yedek-parolası";

// "Ayşe" (yönetici), "Berk" (yetkili) and "Cem" (asistan), and a backup of
// their vault; made once, the derivations being slow.
struct TeamFiles {
  VaultFileV2 team;
  VaultFileV2 backup;
};
const TeamFiles& team_files() {
  // Built at the first call and handed out as const, so no test can change what the next one
  // reads. The checks inside are EXPECTs because ASSERT cannot leave a function that returns a
  // value.
  static const TeamFiles files = [] {
    Vault vault = unlocked_vault();
    Capture capture;
    EXPECT_TRUE(add_operator(vault, "Berk", kEditorPassword, Role::Editor, capture));
    EXPECT_TRUE(add_operator(vault, "Cem", kViewerPassword, Role::Viewer, capture));
    // The backup is a vault file of its own with the same entry but without the team: after a
    // set-up from it, "yedek" is the sole operator.
    auto backup = export_backup(vault, kBackupPassword);
    EXPECT_TRUE(backup);
    return TeamFiles{vault.file, *backup};
  }();
  return files;
}

// There is no ready app here. Each test writes its files first and calls make() afterwards,
// because whether a vault or a ".bak" is there is found out when the app starts.
struct LockActions : AppTest {
  std::filesystem::path vault_file = data / "zuna.json";
  std::filesystem::path bak_file = data / "zuna.json.bak";
  std::filesystem::path backup_file = home / "yedek 2024.json";

  void SetUp() override {
    std::filesystem::create_directories(data);
    // Lies in the home folder and not among the data, so a test can clear the data folder and
    // still set up from it.
    write_bytes(backup_file, serialize_vault_file(team_files().backup));
  }
  void write_team() { write_bytes(vault_file, serialize_vault_file(team_files().team)); }
  // Counts the log's lines that begin with the call's name, whichever file they concern.
  int calls_of(std::string_view call) const {
    return static_cast<int>(std::ranges::count_if(files.log, [&](const std::string& line) {
      return line.starts_with(call);
    }));
  }
  // The log must not be empty, or size() - 1 wraps around. The app is a parameter because each
  // test holds its own.
  static const AuditEvent& newest(const App& app) { return app.audit_log[app.audit_log.size() - 1]; }
};

// What every sign-in leaves: the passwords of the forms that make a vault
// file zeroed along with the toolkit's copy, and no armed delete.
void expect_signed_in(const App& app, Role role, std::string_view name, int forgotten_edits) {
  // The capacities are checked rather than the lengths: zero means that the buffer itself was
  // given up, not merely that the text is empty. An ASSERT that fails in here ends this helper,
  // not the test that called it.
  EXPECT_EQ(app.role, role);
  EXPECT_EQ(app.operator_name, name);
  ASSERT_TRUE(app.vault);
  ASSERT_TRUE(app.vault->session);
  // The setting is in seconds and the vault counts milliseconds: 300 becomes 300000.
  EXPECT_EQ(app.vault->idle_timeout_ms, app.auto_lock_secs * 1000);
  EXPECT_FALSE(app.pending_delete);
  EXPECT_EQ(app.lock_form.create_password.capacity(), 0u);
  EXPECT_EQ(app.lock_form.create_password_repeat.capacity(), 0u);
  EXPECT_EQ(app.backup_form.restore_password.capacity(), 0u);
  EXPECT_GE(forgotten_edits, 1);
}

// Puts old passwords and an armed delete in place, so that expect_signed_in finds them gone
// because the action cleared them and not because they were never there. It overwrites the create
// and restore passwords, so a test sets its real ones after this call.
void fill_vault_making_secrets(App& app) {
  app.lock_form.create_password = SecretString("eski-parola-1");
  app.lock_form.create_password_repeat = SecretString("eski-parola-1");
  app.backup_form.restore_password = SecretString("eski-yedek-parolası");
  app.pending_delete = "kayıt:eski";
}

// ---- unlock

TEST_F(LockActions, UnlockSignsInEachRoleWithItsText) {
  struct Case {
    const char* typed_name;
    const char* password;
    Role role;
    const char* info;
  };
  // "Berk" is typed with spaces and a tab around it. The name is trimmed for signing in and for
  // the audit log, while the form keeps it as typed.
  const Case cases[] = {
      {"Ayşe", kAdminPassword, Role::Admin, "Zuna açık — rol: yönetici."},
      {"  Berk\t", kEditorPassword, Role::Editor, "Zuna açık — rol: yetkili."},
      {"Cem", kViewerPassword, Role::Viewer, "Zuna açık — rol: asistan — şifreler gösterilmez."},
  };
  write_team();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed_name);
    App app = make();
    app.auto_lock_secs = 300;
    app.error_text = "eski hata";
    fill_vault_making_secrets(app);
    app.lock_form.unlock_name = c.typed_name;
    app.lock_form.unlock_password = SecretString(c.password);
    // The fixture's counter runs on through the rounds, so it goes back to zero for each sign-in
    // to have to add to it.
    forgotten_edits = 0;
    unlock_action(app);
    const std::string name(trim_unicode_white_space(c.typed_name));
    expect_signed_in(app, c.role, name, forgotten_edits);
    EXPECT_EQ(app.vault->idle_timeout_ms, 300000u);
    EXPECT_EQ(app.info_text, c.info);
    EXPECT_EQ(app.error_text, "");
    EXPECT_EQ(app.lock_form.unlock_name, c.typed_name);
    EXPECT_EQ(app.lock_form.unlock_password.capacity(), 0u);
    EXPECT_EQ(newest(app), (AuditEvent{clock.unix, name, "unlock", "vault"}));
    EXPECT_EQ(app.entries.size(), 1u);
    // Only the "yönetici" gets the operator list.
    EXPECT_EQ(app.operators.size(), c.role == Role::Admin ? 3u : 0u);
  }
}

TEST_F(LockActions, AWrongPasswordKeepsTheVaultLoadedAndTheFileIsNotReadAgain) {
  write_team();
  App app = make();
  // Taken after make() has read the vault. The same number at the end means that both attempts
  // worked on the vault in memory.
  const int reads = calls_of("read_regular_file");
  app.lock_form.unlock_name = "Berk";
  app.lock_form.unlock_password = SecretString("yanlış-parola");
  unlock_action(app);
  EXPECT_EQ(app.error_text, "Parola hatalı.");
  EXPECT_EQ(app.lock_form.unlock_password.capacity(), 0u);
  EXPECT_FALSE(app.role);
  // The vault stays loaded but without a session, which is what lets the second attempt go without
  // the file. A wrong password is cleared from the form and leaves no audit event.
  ASSERT_TRUE(app.vault);
  EXPECT_FALSE(app.vault->session);
  EXPECT_TRUE(app.audit_log.empty());

  app.lock_form.unlock_password = SecretString(kEditorPassword);
  unlock_action(app);
  EXPECT_EQ(app.role, Role::Editor);
  EXPECT_EQ(calls_of("read_regular_file"), reads);
}

TEST_F(LockActions, UnlockWithoutANameChangesOnlyTheErrorLine) {
  write_team();
  App app = make();
  // U+3000 is a wide space outside ASCII. The name is trimmed by Unicode's idea of white space, so
  // this one is empty. As no password was tried, the typed one stays in the form.
  app.lock_form.unlock_name = " \u3000 ";
  app.lock_form.unlock_password = SecretString(kAdminPassword);
  app.info_text = "bilgi";
  unlock_action(app);
  EXPECT_EQ(app.error_text, "Operatör adını seç veya yaz.");
  EXPECT_EQ(app.lock_form.unlock_password, kAdminPassword);
  EXPECT_EQ(app.info_text, "bilgi");
  EXPECT_FALSE(app.role);
  EXPECT_TRUE(app.audit_log.empty());
}

TEST_F(LockActions, UnlockReadsAVaultFileThatDidNotLoadAndKeepsThePasswordWhenItStillFails) {
  // A file that is there but cannot be loaded: the app starts without a vault and offers the
  // set-up from a backup.
  write_bytes(vault_file, "{\"format\": 1}");
  App app = make();
  EXPECT_FALSE(app.vault);
  EXPECT_TRUE(backup_setup_offered(app));
  app.lock_form.unlock_name = "Ayşe";
  app.lock_form.unlock_password = SecretString(kAdminPassword);
  unlock_action(app);
  EXPECT_EQ(app.error_text, "Bu eski zuna dosyası (format 1) — desteklenmiyor, yedekten kur.");
  // The password was not tried on anything, so it is kept. That is why the second unlock_action
  // below can sign in without its being typed again.
  EXPECT_EQ(app.lock_form.unlock_password, kAdminPassword);
  EXPECT_FALSE(app.vault);

  // Mended meanwhile: the next attempt reads it.
  write_team();
  unlock_action(app);
  EXPECT_EQ(app.role, Role::Admin);
  EXPECT_FALSE(backup_setup_offered(app));
}

// ---- the first vault

TEST_F(LockActions, CreateChecksInOrderAndWritesNothingOnAFailure) {
  struct Case {
    const char* name;
    const char* password;
    const char* repeat;
    const char* error;
  };
  // One more than the 256 the core allows for a name.
  const std::string long_name(257, 'a');
  // Each case also breaks the rules that come later in the order, where it can. The first has a
  // blank name, a short password and a different repeat, and must report the name.
  const Case cases[] = {
      {" \t ", "kısa", "başka", "Ad boş olamaz."},
      // Seven letters in fourteen bytes are too short.
      {"Ayşe", "şşşşşşş", "başka", "Yönetici parolası en az 8 karakter olmalı."},
      // Eight two-byte letters are long enough; the repeat is looked at last.
      {"Ayşe", "şşşşşşşş", "şşşşşşşı", "Parolalar eşleşmiyor."},
      // The core's own refusal.
      {long_name.c_str(), "şşşşşşşş", "şşşşşşşş", "Zuna oluşturulamadı: Sınır aşıldı (operator): izin verilen 256, girilen 257."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    App app = make();
    app.error_text = "eski hata";
    app.lock_form.create_name = c.name;
    app.lock_form.create_password = SecretString(c.password);
    app.lock_form.create_password_repeat = SecretString(c.repeat);
    create_vault_action(app);
    EXPECT_EQ(app.error_text, c.error);
    // The form is kept whole after each refusal, so the user has to mend only what was named.
    EXPECT_EQ(app.lock_form.create_name, c.name);
    EXPECT_EQ(app.lock_form.create_password, c.password);
    EXPECT_EQ(app.lock_form.create_password_repeat, c.repeat);
    EXPECT_FALSE(app.role);
    EXPECT_FALSE(app.vault_file_exists);
    EXPECT_FALSE(std::filesystem::exists(vault_file));
    EXPECT_TRUE(app.audit_log.empty());
  }
}

TEST_F(LockActions, CreateSignsInTheNewYoneticiAndAFailedWriteKeepsTheForm) {
  App app = make();
  app.lock_form.create_name = " Ayşe Yılmaz ";
  app.lock_form.create_password = SecretString("çok-gizli-parola");
  app.lock_form.create_password_repeat = SecretString("çok-gizli-parola");

  // The next file call fails, and with fail_rest all those after it do too, so the creation cannot
  // succeed by some later step.
  files.fail_at = files.calls + 1;
  files.fail_rest = true;
  create_vault_action(app);
  EXPECT_EQ(app.error_text, "Zuna oluşturulamadı: Depolama hatası: No space left on device (os error 28)");
  EXPECT_EQ(app.lock_form.create_password, "çok-gizli-parola");
  EXPECT_FALSE(app.role);
  EXPECT_FALSE(std::filesystem::exists(vault_file));

  // Zero ends the failures, the following ones included.
  files.fail_at = 0;
  fill_vault_making_secrets(app);
  app.lock_form.create_password = SecretString("çok-gizli-parola");
  app.lock_form.create_password_repeat = SecretString("çok-gizli-parola");
  create_vault_action(app);
  EXPECT_EQ(app.error_text, "");
  expect_signed_in(app, Role::Admin, "Ayşe Yılmaz", forgotten_edits);
  EXPECT_EQ(app.lock_form.create_name, "");
  EXPECT_TRUE(app.vault_file_exists);
  // There was no earlier file to keep, so the first write leaves no ".bak".
  EXPECT_FALSE(app.bak_file_exists);
  EXPECT_TRUE(std::filesystem::exists(vault_file));
  EXPECT_EQ(app.operator_choices, (std::vector<OperatorChoice>{{"Ayşe Yılmaz", Role::Admin}}));
  EXPECT_EQ(app.info_text,
            "Zuna oluşturuldu — sen yöneticisin. İlk iş yedek al; parola kaybının kurtarması yoktur.");
  EXPECT_EQ(newest(app), (AuditEvent{clock.unix, "Ayşe Yılmaz", "create", "vault"}));
}

// ---- the previous vault file

TEST_F(LockActions, RecoveryPutsTheBakBackLockedAndAFailedRenameChangesNothing) {
  // Only the ".bak" is there, as after a save that was cut off between its renames. Its bytes are
  // kept to show that recovering moves the file and does not write it anew.
  const std::string bak_bytes = serialize_vault_file(team_files().team);
  write_bytes(bak_file, bak_bytes);
  App app = make();
  ASSERT_TRUE(app.bak_file_exists);
  ASSERT_FALSE(app.vault_file_exists);
  fill_vault_making_secrets(app);

  // Only this one call fails. The second attempt needs no reset, because its calls already have
  // higher numbers.
  files.fail_at = files.calls + 1;
  recover_from_bak_action(app);
  EXPECT_EQ(app.error_text, "Yedek geri getirilemedi: No space left on device (os error 28)");
  EXPECT_TRUE(app.bak_file_exists);
  EXPECT_FALSE(app.vault_file_exists);
  EXPECT_TRUE(app.audit_log.empty());

  app.error_text = "eski hata";
  recover_from_bak_action(app);
  // A recovery leaves the error line alone, unlike a sign-in, which clears it.
  EXPECT_EQ(app.error_text, "eski hata");
  EXPECT_EQ(app.info_text, "Zuna .bak yedeğinden geri getirildi — kilidini açın.");
  EXPECT_TRUE(app.vault_file_exists);
  EXPECT_FALSE(app.bak_file_exists);
  EXPECT_EQ(read_bytes(vault_file), bak_bytes);
  EXPECT_FALSE(std::filesystem::exists(bak_file));
  // Nobody is signed in at this point, so the event carries "bilinmiyor" as its operator.
  EXPECT_EQ(newest(app), (AuditEvent{clock.unix, "bilinmiyor", "recover", "bak"}));
  // Loaded but locked: there is a vault and its three names to choose from, and still no role.
  ASSERT_TRUE(app.vault);
  EXPECT_FALSE(app.role);
  EXPECT_EQ(app.operator_choices.size(), 3u);
  // A vault file came into existence: the passwords that could make one go.
  EXPECT_EQ(app.lock_form.create_password.capacity(), 0u);
  EXPECT_EQ(app.backup_form.restore_password.capacity(), 0u);
}

// A first vault or a set-up with only the ".bak" there: the ".bak" is kept
// under a name of its own before the first write, since the second write
// would replace it.
TEST_F(LockActions, TheOrphanedBakIsMovedAsideBeforeTheFirstWrite) {
  const std::string bak_bytes = "eski zuna";
  const std::string aside = "zuna.json.bak-1700000000";
  struct Case {
    const char* what;
    bool taken_already;  // a file of the first name is there
    bool set_up;         // from the backup, else the first-use form
  };
  for (const Case& c : {Case{"create", false, false}, Case{"create, name taken", true, false},
                        Case{"set-up", false, true}}) {
    SCOPED_TRACE(c.what);
    // Each case leaves a vault file and a moved ".bak" behind, so the next begins with an empty
    // data folder.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    write_bytes(bak_file, bak_bytes);
    if (c.taken_already) write_bytes(data / aside, "daha eski");
    App app = make();
    if (c.set_up) {
      app.lock_form.restore_source = backup_file;
      app.backup_form.restore_password = SecretString(kBackupPassword);
      setup_from_backup_action(app);
    } else {
      app.lock_form.create_name = "Ayşe";
      app.lock_form.create_password = SecretString(kAdminPassword);
      app.lock_form.create_password_repeat = SecretString(kAdminPassword);
      create_vault_action(app);
    }
    ASSERT_TRUE(app.role) << app.error_text;
    // A name that is taken gets "-2" at its end: zuna.json.bak-1700000000-2. The file that already
    // held the name must keep its own bytes, checked below.
    const std::filesystem::path kept = data / (c.taken_already ? aside + "-2" : aside);
    EXPECT_EQ(read_bytes(kept), bak_bytes);
    EXPECT_FALSE(std::filesystem::exists(bak_file));
    if (c.taken_already) {
      EXPECT_EQ(read_bytes(data / aside), "daha eski");
    }
    // The next save replaces only the ".bak" of the new file.
    VaultFileStore store(files, vault_file);
    ASSERT_TRUE(store.persist(app.vault->file));
    EXPECT_EQ(read_bytes(kept), bak_bytes);
  }
}

TEST_F(LockActions, AFailedMoveAsideStopsTheCreationAndKeepsTheBak) {
  write_bytes(bak_file, "eski zuna");
  App app = make();
  app.lock_form.create_name = "Ayşe";
  app.lock_form.create_password = SecretString(kAdminPassword);
  app.lock_form.create_password_repeat = SecretString(kAdminPassword);
  // The ".bak" is found, the name beside it is free, the rename fails.
  files.fail_at = files.calls + 3;
  create_vault_action(app);
  EXPECT_EQ(app.error_text,
            "Zuna oluşturulamadı: Depolama hatası: .bak kenara alınamadı: No space left on device (os error 28)");
  // The creation has to stop at the failed move. Going on would leave the old file under the name
  // that later saves use for their own ".bak".
  EXPECT_EQ(read_bytes(bak_file), "eski zuna");
  EXPECT_FALSE(std::filesystem::exists(vault_file));
  EXPECT_TRUE(app.bak_file_exists);
  EXPECT_FALSE(app.role);
}

// ---- the set-up from a backup

TEST_F(LockActions, TheBackupIsChosenInTheOpenDialog) {
  App app = make();
  dialog.answer = backup_file;
  choose_backup_action(app);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"open"});
  ASSERT_EQ(dialog.filters.size(), 1u);
  EXPECT_EQ(dialog.filters[0].name, "Zarvel yedeği");
  EXPECT_EQ(dialog.filters[0].extensions, std::vector<std::string>{"json"});
  EXPECT_EQ(app.lock_form.restore_source, backup_file);

  // Cancelling changes nothing; a dialog that cannot show says so.
  dialog.answer.reset();
  // The empty answer stands for a cancelled dialog; the file chosen before stays chosen.
  choose_backup_action(app);
  EXPECT_EQ(app.lock_form.restore_source, backup_file);
  dialog.error = IoError{IoErrorKind::NotFound, 2, "No such file or directory (os error 2)"};
  choose_backup_action(app);
  EXPECT_EQ(app.error_text, "Dosya penceresi açılamadı: No such file or directory (os error 2)");

  app.backup_form.restore_password = SecretString(kBackupPassword);
  // Giving up the set-up clears both the chosen file and its password, so neither waits behind the
  // ordinary unlock form.
  cancel_backup_setup(app);
  EXPECT_FALSE(app.lock_form.restore_source);
  EXPECT_EQ(app.backup_form.restore_password.capacity(), 0u);
}

TEST_F(LockActions, ABackupThatDoesNotOpenLeavesTheVaultFileAndTheAppAlone) {
  write_team();
  // One byte over 5 MiB. It is refused with the text for a damaged vault, not with one about its
  // size.
  write_bytes(home / "büyük.json", std::string(5242881, ' '));
  struct Case {
    std::filesystem::path source;
    const char* password;
    const char* error;  // its start, where the system's text follows
  };
  // An empty password gets the same answer as a wrong one. For the missing file the system's own
  // text follows, so only the start is compared.
  const Case cases[] = {
      {backup_file, "yanlış-parola", "Yedek açılamadı, zunaya dokunulmadı: Parola hatalı."},
      {backup_file, "", "Yedek açılamadı, zunaya dokunulmadı: Parola hatalı."},
      {home / "büyük.json", kBackupPassword,
       "Yedek açılamadı, zunaya dokunulmadı: Zuna değiştirilmiş veya bozuk — işlem reddedildi."},
      {home / "yok.json", kBackupPassword,
       "Yedek açılamadı, zunaya dokunulmadı: Depolama hatası: zuna okunamadı: "},
  };
  const std::string before = *read_bytes(vault_file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.string() + " " + c.password);
    App app = make();
    app.lock_form.restore_source = c.source;
    app.backup_form.restore_password = SecretString(c.password);
    setup_from_backup_action(app);
    EXPECT_TRUE(app.error_text.starts_with(c.error)) << app.error_text;
    // A failed attempt uses up the choice as well as the password: the next one begins with
    // choosing the file again.
    EXPECT_FALSE(app.lock_form.restore_source);
    EXPECT_EQ(app.backup_form.restore_password.capacity(), 0u);
    EXPECT_FALSE(app.role);
    ASSERT_TRUE(app.vault);
    // The app's loaded vault is unchanged along with the file, so the team can still unlock it.
    EXPECT_EQ(app.vault->file, team_files().team);
    EXPECT_EQ(read_bytes(vault_file), before);
    EXPECT_FALSE(std::filesystem::exists(bak_file));
    EXPECT_TRUE(app.audit_log.empty());
  }
}

TEST_F(LockActions, TheSetUpSignsInAsYedekAndKeepsAVaultFileThatDidNotLoadAsTheBak) {
  // Not a vault file at all, so the app starts without a vault and the set-up is on offer although
  // a file is there.
  write_bytes(vault_file, "bozuk");
  App app = make();
  ASSERT_FALSE(app.vault);
  ASSERT_TRUE(backup_setup_offered(app));
  fill_vault_making_secrets(app);
  app.lock_form.restore_source = backup_file;
  app.backup_form.restore_password = SecretString(kBackupPassword);
  setup_from_backup_action(app);
  expect_signed_in(app, Role::Admin, "yedek", forgotten_edits);
  EXPECT_EQ(app.info_text,
            "Zuna yedekten kuruldu — Operatörler sekmesinden ekip üyelerini yeniden ekleyebilirsin.");
  EXPECT_FALSE(app.lock_form.restore_source);
  // The event names the backup's path and is recorded under "yedek", the operator the backup
  // brings with it.
  EXPECT_EQ(newest(app), (AuditEvent{clock.unix, "yedek", "restore-vault", path_display_text(backup_file)}));
  EXPECT_EQ(app.entries.size(), 1u);
  ASSERT_EQ(app.operators.size(), 1u);
  EXPECT_EQ(app.operators[0].name, "yedek");
  EXPECT_EQ(app.vault->file, team_files().backup);
  // Read back from the disk and compared as a vault, so the test does not depend on how the file's
  // bytes are laid out.
  EXPECT_EQ(deserialize_vault_file(*read_bytes(vault_file)), team_files().backup);
  // The unreadable file was not thrown away: writing the new one moved it to the ".bak", byte for
  // byte.
  EXPECT_EQ(read_bytes(bak_file), "bozuk");
  EXPECT_TRUE(app.vault_file_exists);
  EXPECT_FALSE(backup_setup_offered(app));
}

TEST_F(LockActions, ASetUpAfterAFailedOneClearsThatFailure) {
  App app = make();
  app.lock_form.restore_source = backup_file;
  app.backup_form.restore_password = SecretString("yanlış-parola");
  setup_from_backup_action(app);
  ASSERT_EQ(app.error_text, "Yedek açılamadı, zunaya dokunulmadı: Parola hatalı.");
  // The file has to be chosen again because the failed attempt cleared it.
  app.lock_form.restore_source = backup_file;
  app.backup_form.restore_password = SecretString(kBackupPassword);
  setup_from_backup_action(app);
  ASSERT_TRUE(app.role);
  EXPECT_EQ(app.info_text,
            "Zuna yedekten kuruldu — Operatörler sekmesinden ekip üyelerini yeniden ekleyebilirsin.");
  // The success text alone is not enough: an old failure beside it would tell the user that
  // nothing had been done.
  EXPECT_EQ(app.error_text, "");
}

TEST_F(LockActions, AFailedSetUpWriteLeavesTheVaultFileAsItWas) {
  write_team();
  App app = make();
  app.lock_form.restore_source = backup_file;
  app.backup_form.restore_password = SecretString(kBackupPassword);
  // Everything after the backup was read: the temporary file cannot be made.
  files.fail_at = files.calls + 2;
  // With the later calls failing too, the write has no way left to finish by itself.
  files.fail_rest = true;
  setup_from_backup_action(app);
  // Another text than for a backup that does not open: here the password was right and the writing
  // failed.
  EXPECT_TRUE(app.error_text.starts_with("Yedek kurulumu yazılamadı: Depolama hatası: "));
  EXPECT_EQ(read_bytes(vault_file), serialize_vault_file(team_files().team));
  EXPECT_FALSE(app.role);
  // The vault in memory is still the team's. It may be replaced only after the write has
  // succeeded, or the app would show a vault the disk does not have.
  EXPECT_EQ(app.vault->file, team_files().team);
  EXPECT_FALSE(app.lock_form.restore_source);
  EXPECT_EQ(app.backup_form.restore_password.capacity(), 0u);
}

}  // namespace
}  // namespace zuna::desktop
