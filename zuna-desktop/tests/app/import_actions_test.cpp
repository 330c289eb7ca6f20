/*
 * Takes a list of taxpayers from a chosen file to a preview and from the preview into the vault,
 * and checks each outcome by the app's text lines, its entries, the audit log and the log of file
 * calls. The first tests go through import_pick_file or import_file with real bytes; the
 * confirming tests put rows straight into app.import_preview, the only thing that passes between
 * the two halves. Confirming uses the preview up and adds all its new rows with one save. It can
 * stop part way, at a limit, a failed save or an expired session, and the tests fix what is then
 * counted, kept and recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/import_actions.hpp"
#include "files/path_text.hpp"
#include "support/app_fixture.hpp"
#include "zuna/seal.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::SignedIn;
using testing::write_bytes;

// Ends with its line end, so rows can be appended directly; alone it is a list without rows.
constexpr std::string_view kHeader = "Mükellef Adı;VKN;Kullanıcı Kodu;Şifre;Not\n";

struct ImportActions : SignedIn {
  std::filesystem::path list = home / "liste 2024.csv";

  void SetUp() override {
    SignedIn::SetUp();
    // The tests start from an empty error line and no open editor, whatever signing in left there.
    app.editor.reset();
    app.error_text.clear();
  }
  int saves() const {
    // A save ends by renaming its temporary file over the vault file, so these lines in the log
    // count the saves.
    return static_cast<int>(std::ranges::count(files.log, std::string("rename zuna.json.tmp -> zuna.json")));
  }
  std::size_t events(std::string_view action) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < app.audit_log.size(); ++i) n += app.audit_log[i].action == action;
    return n;
  }
  // Name, number and password vary; the user code and the note are the same in each row.
  static ImportRow row(std::string_view name, std::string_view vkn, std::string_view password = "şifre") {
    return ImportRow{SecretString(name), SecretString(vkn), "kullanici", SecretString(password), "not"};
  }
  // Goes past the file reader, so numbers and names reach confirm_import with just the spaces a
  // test gave them.
  void preview(std::vector<ImportRow> rows) { app.import_preview = ImportPreview{"liste.csv", std::move(rows), {}}; }
  // The pointer leads into app.entries and holds only until those are loaded again. Null when no
  // entry has exactly this name.
  const PublicEntry* entry_named(std::string_view name) const {
    auto it = std::ranges::find_if(app.entries, [&](const PublicEntry& e) { return e.taxpayer_name == name; });
    return it == app.entries.end() ? nullptr : &*it;
  }
};

TEST_F(ImportActions, TheChosenFileBecomesThePreviewWithItsWarnings) {
  write_bytes(list, std::string(kHeader) +
                        "Yıldız Ltd;123456789;yildiz; gizli ;\n"
                        "Deniz AŞ;1234567890;deniz;şifre2;not\n");
  dialog.answer = list;
  app.error_text = "eski hata";
  import_pick_file(app);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"open"});
  ASSERT_EQ(dialog.filters.size(), 1u);
  EXPECT_EQ(dialog.filters[0].name, "Mükellef listesi");
  EXPECT_EQ(dialog.filters[0].extensions, (std::vector<std::string>{"csv", "xlsx", "txt"}));

  ASSERT_TRUE(app.import_preview);
  EXPECT_EQ(app.import_preview->file_name, path_display_text(list));
  ASSERT_EQ(app.import_preview->rows.size(), 2u);
  // The nine digits 123456789 got a zero in front, which the warning below counts. The password
  // keeps its outer spaces, since they may belong to it.
  EXPECT_EQ(app.import_preview->rows[0].vkn, "0123456789");
  EXPECT_EQ(app.import_preview->rows[0].password, " gizli ");
  EXPECT_EQ(app.import_preview->warnings, std::vector<std::string>{"1 satırda VKN 9 haneliydi, başına 0 eklendi"});
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(check_digit_failures(*app.import_preview), 0u);

  // A cancelled dialog changes nothing.
  dialog.answer.reset();
  import_pick_file(app);
  EXPECT_TRUE(app.import_preview);
}

TEST_F(ImportActions, AFileThatGivesNoPreviewSaysWhy) {
  // The length is given because the bytes include zeros, at the first of which a plain C string
  // would end: 8 signature bytes, 4 of length, 4 of "IHDR" and one more make 17.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17);
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: no such file
    std::string error;
  };
  // The limit is 5 * 1024 * 1024 = 5242880 bytes, so 5242881 is the smallest size refused for
  // being too large.
  const Case cases[] = {
      {"empty list", std::string(), "Dosyada işlenecek satır yok."},
      {"header only", std::string(kHeader), "Dosyada işlenecek satır yok."},
      {"picture", png, "İçe aktarma reddedildi: geçersiz biçim: Desteklenmeyen dosya türü (CSV veya XLSX)"},
      {"one byte over", std::string(5242881, 'a'), "Dosya çok büyük (sınır 5 MiB)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(list);
    if (c.bytes) write_bytes(list, *c.bytes);
    import_file(app, list);
    EXPECT_EQ(app.error_text, c.error);
    EXPECT_FALSE(app.import_preview);
  }
  // Exactly 5 MiB is read: the reader, not the size, refuses it.
  write_bytes(list, std::string(5242880, 'a'));
  import_file(app, list);
  EXPECT_TRUE(app.error_text.starts_with("İçe aktarma reddedildi: ")) << app.error_text;
  // The system's text of why a missing file or a folder is not read.
  std::filesystem::remove(list);
  import_file(app, list);
  EXPECT_TRUE(app.error_text.starts_with("Dosya okunamadı: ") && app.error_text.ends_with(" (os error 2)"))
      << app.error_text;
  // For a folder the system's error differs between platforms, so only the start of the message is
  // fixed.
  import_file(app, home.path());
  EXPECT_TRUE(app.error_text.starts_with("Dosya okunamadı: ")) << app.error_text;
  EXPECT_FALSE(app.import_preview);
}

TEST_F(ImportActions, ReplacingOrCancellingAPreviewReleasesItsPasswords) {
  // A count of live secret buffers for the whole process, so the test compares with the value
  // found here and not with zero.
  const std::int64_t before = secret_stats().live_buffers.load();
  write_bytes(list, std::string(kHeader) + "A;1111111111;a;şifre-a;\nB;2222222222;b;şifre-b;\n");
  import_file(app, list);
  ASSERT_TRUE(app.import_preview);
  const std::int64_t with_one = secret_stats().live_buffers.load();
  EXPECT_GT(with_one, before);
  import_file(app, list);
  // The same list again needs as many buffers as before. A higher count would mean that the
  // replaced preview still holds its passwords.
  EXPECT_EQ(secret_stats().live_buffers.load(), with_one);
  // The whole log is compared after the cancel: giving up a preview is not an audited event.
  const AuditLog log = app.audit_log;
  cancel_import(app);
  EXPECT_FALSE(app.import_preview);
  EXPECT_EQ(secret_stats().live_buffers.load(), before);
  EXPECT_EQ(app.audit_log, log);
  EXPECT_EQ(app.info_text, "bilgi");

  // A lock drops a waiting import too.
  import_file(app, list);
  lock_session(app);
  EXPECT_FALSE(app.import_preview);
}

TEST_F(ImportActions, ConfirmAddsTheNewRowsInOneSaveAndSkipsTheRest) {
  // Spaces around a number do not count: " 1234567890 " meets the vault's own entry, and
  // "10000000078 " meets the row added three lines earlier. Blank and repeated numbers are
  // skipped, against the vault and within the list alike. That leaves Yıldız Ltd, Kısa and Uzun, 3
  // added and 4 skipped.
  std::vector<ImportRow> rows;
  rows.push_back(row("Var Olan", " 1234567890 "));  // the vault's own entry
  rows.push_back(row("Boş", "  "));
  rows.push_back(row(" Yıldız Ltd ", "10000000078", " boşluklu şifre "));
  rows.push_back(row("Yıldız 2", "10000000078"));
  rows.push_back(row("Yıldız 3", "10000000078 "));
  rows.push_back(row("Kısa", "123456789"));
  rows.push_back(row("Uzun", "123456789012"));
  preview(std::move(rows));
  // Failed check digits are only counted for the preview. They do not keep a row out, as the entry
  // "Uzun" with its twelve digits shows.
  EXPECT_EQ(check_digit_failures(*app.import_preview), 2u);
  app.error_text = "önceki";

  confirm_import(app);
  EXPECT_FALSE(app.import_preview);
  EXPECT_EQ(app.info_text, "3 kayıt eklendi, 4 satır atlandı (VKN boş ya da çakışma).");
  EXPECT_EQ(app.error_text, "önceki");
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(app.entries.size(), 4u);
  const PublicEntry* added = entry_named("Yıldız Ltd");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->vkn, "10000000078");
  EXPECT_EQ(added->userid, "kullanici");
  // The name was trimmed on the way in, the password was not.
  EXPECT_EQ(*reveal_password(*app.vault, added->id.view()), " boşluklu şifre ");
  EXPECT_TRUE(entry_named("Uzun"));
  EXPECT_EQ(events("import"), 1u);
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].target, "liste.csv");
  ASSERT_TRUE(read_bytes(data / "zuna.json"));

  // The same list again adds nothing and still records the import.
  preview({row("Yıldız Ltd", "10000000078"), row("Boş", "")});
  confirm_import(app);
  EXPECT_EQ(app.info_text, "0 kayıt eklendi, 2 satır atlandı (VKN boş ya da çakışma).");
  // With no new row there is nothing to write, so the count of saves stays at one while the audit
  // log still gets its event.
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(events("import"), 2u);
}

TEST_F(ImportActions, AStopPartWayKeepsTheRowsBeforeIt) {
  Session& session = *app.vault->session;
  // With the fixture's one entry, 997 more make 998. A and B fill the vault to its 1000, C would
  // be number 1001 and stops the import. Each filler needs a public and a secret half under the
  // same id, and entry_count is set by hand because these lines go around the usual adding.
  for (int i = 0; i < 997; ++i) {
    const std::string id = "dolgu-" + std::to_string(i);
    session.meta.public_entries.push_back(new_public_entry("Dolgu", "", "", "", clock));
    session.meta.public_entries.back().id = SecretString(id);
    session.secret_entries->push_back({SecretString(id), "p"});
  }
  session.meta.entry_count = 998;
  reload_entries(app);
  preview({row("A", "1111111111"), row("B", "2222222222"), row("C", "3333333333"), row("D", "4444444444")});
  confirm_import(app);
  // C and D count as neither added nor skipped: a stop is told on the error line, and skipped
  // means a blank or repeated number.
  EXPECT_EQ(app.info_text, "2 kayıt eklendi, 0 satır atlandı (VKN boş ya da çakışma).");
  EXPECT_EQ(app.error_text,
            "İçe aktarma yarıda kaldı: 2 kayıt eklendi, kalanı eklenmedi. Sınır aşıldı (entries): izin verilen "
            "1000, girilen 1001. Aynı dosyayı yeniden içe aktarabilirsiniz; eklenenler atlanır.");
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(app.entries.size(), 1000u);
  EXPECT_TRUE(entry_named("B"));
  EXPECT_FALSE(entry_named("C"));
}

TEST_F(ImportActions, WhenTheOneSaveFailsNothingIsAdded) {
  std::filesystem::create_directories(data / "zuna.json.tmp");  // the save cannot write its file
  // Kept to show that a failed save takes the rows back out of both the app's list and the open
  // session. Otherwise a later save would write entries the user was told were not added.
  const std::vector<PublicEntry> before = app.entries;
  preview({row("A", "1111111111"), row("Boş", ""), row("B", "2222222222")});
  confirm_import(app);
  EXPECT_EQ(app.info_text, "0 kayıt eklendi, 1 satır atlandı (VKN boş ya da çakışma).");
  EXPECT_TRUE(app.error_text.starts_with("İçe aktarma yarıda kaldı: 0 kayıt eklendi, kalanı eklenmedi. Depolama "
                                         "hatası: geçici yazım: "))
      << app.error_text;
  EXPECT_TRUE(app.error_text.ends_with(" Aynı dosyayı yeniden içe aktarabilirsiniz; eklenenler atlanır."));
  EXPECT_EQ(app.entries, before);
  EXPECT_EQ(app.vault->session->meta.public_entries, before);
  // The attempt is recorded even though it added nothing.
  EXPECT_EQ(events("import"), 1u);
}

TEST_F(ImportActions, ASessionThatRanOutLocksOnceForItsOperator) {
  // Only the monotonic clock moves, which is enough to let the session run out; clock.unix stays
  // and dates the lock event below. The blank row is skipped without the vault, then A meets the
  // expired session and the import ends.
  clock.mono += std::chrono::minutes(11);
  preview({row("Boş", ""), row("A", "1111111111"), row("B", "2222222222")});
  confirm_import(app);
  EXPECT_EQ(app.info_text, "0 kayıt eklendi, 1 satır atlandı (VKN boş ya da çakışma).");
  EXPECT_EQ(app.error_text, "Zuna kilitli — yeniden kilidini açın.");
  EXPECT_FALSE(app.role);
  EXPECT_EQ(events("lock"), 1u);
  const AuditEvent& newest = app.audit_log[app.audit_log.size() - 1];
  // The lock is recorded under the operator whose session ran out, although the role is gone by
  // now, and it follows the import's own event.
  EXPECT_EQ(newest, (AuditEvent{clock.unix, "Ayşe", "lock", "idle"}));
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 2].action, "import");
  EXPECT_EQ(saves(), 0);
}

}  // namespace
}  // namespace zuna::desktop
