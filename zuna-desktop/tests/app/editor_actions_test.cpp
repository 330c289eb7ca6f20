/*
 * Checks the entry form from its text checks to the stored vault. Most tests open a form on the
 * fixture's app, fill it and save it, then compare the messages, the audit log, the listed entries
 * and the bytes on disk. A save that succeeds closes the form; a refused one leaves the form, the
 * file and the list as they were. The fixture's clock and file system are changed by hand to reach
 * the idle limit and a failing disk.
 */
#include "app/editor_actions.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "app/entries_actions.hpp"
#include "support/entries_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using Editor = testing::WithEntries;
using testing::read_bytes;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Blank input gives no warning, and blanks around a number are ignored. 1234567890 and 1234567895
// differ in the last digit alone, so it is the check digit and not the length that warns. Eleven
// digits are accepted too, with a check of their own.
TEST(EditorChecks, TheTaxNumberWarningAdvisesOnLengthAndCheckDigits) {
  const struct {
    std::string_view vkn;
    bool warned;
  } cases[] = {
      {"", false},          {"   ", false},        {"123", true},          {"1234567890", false},
      {" 1234567890 ", false}, {"1234567895", true}, {"10000000078", false}, {"10000000000", true},
      {"123456789012", true}, {"12345a7890", true},
  };
  for (const auto& c : cases) EXPECT_EQ(tax_number_warning(c.vkn), c.warned) << '"' << c.vkn << '"';
  EXPECT_EQ(kTaxNumberWarning, "Doğrulama basamağı tutmuyor — yazımı kontrol edin.");
}

// Parsing and dating are separate steps: "0" and "-5" parse as numbers but give no date, while "+"
// or "7 gün" do not parse at all. A caller that looks at the parsed days alone would therefore
// take periods that have no due date.
TEST(EditorChecks, TheRenewalPeriodIsAWholeNumberOfDaysOfAtLeastOne) {
  const std::int64_t now = 1700000000;
  const struct {
    std::string_view text;
    std::optional<std::int64_t> days;
    std::optional<std::int64_t> due;
  } cases[] = {
      {"30", 30, now + 2592000},
      {" +7 ", 7, now + 7 * 86400},
      {"1", 1, now + 86400},
      {"0", 0, std::nullopt},
      {"-5", -5, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"7 gün", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"+-3", std::nullopt, std::nullopt},
      {"9223372036854775807", kMax, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::nullopt},
      {"-9223372036854775809", std::nullopt, std::nullopt},
      // The largest period whose date still fits, and one day more, which
      // would wrap around to a date long past.
      {"106751991147624", 106751991147624, now + 106751991147624 * 86400},
      {"106751991147625", 106751991147625, std::nullopt},
      // d · 86400 alone no longer fits.
      {"106751991167301", 106751991167301, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_rotation_days(c.text), c.days);
    EXPECT_EQ(rotation_due_for(c.text, now), c.due);
  }
  // Proves that the row one day over the limit tests the addition: its product still fits in 64
  // bits but is 24193 s more than kMax - now leaves room for.
  ASSERT_GT(106751991147625 * 86400, kMax - now);
}

// The blanks around the number, user id and note are there on purpose, so that a stored entry
// shows whether the save trimmed them. The password goes in exactly as given.
void fill(EntryEditor& form, std::string_view name, std::string_view password) {
  form.taxpayer_name = std::string(name);
  form.vkn = " 1234567890 ";
  form.userid = " ank01 ";
  form.note = " not ";
  form.password = SecretString(password);
}

TEST_F(Editor, ANewEntryIsStoredTrimmedWithItsPasswordAsTyped) {
  open_new_entry(app);
  fill(*app.editor, "  Ankara Gıda Ltd  ", "  şifre ile boşluk ");
  app.editor->rotation_days = "30";
  // A message left from an earlier action must be gone after a successful save.
  app.error_text = "eski hata";
  save_entry_editor(app);

  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(app.info_text, "Ankara Gıda Ltd zunaya eklendi.");
  EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "add", "Ankara Gıda Ltd"}));
  ASSERT_EQ(app.entries.size(), 1u);
  const PublicEntry& entry = app.entries[0];
  EXPECT_EQ(entry.taxpayer_name, "Ankara Gıda Ltd");
  EXPECT_EQ(entry.vkn, "1234567890");
  EXPECT_EQ(entry.userid, "ank01");
  EXPECT_EQ(entry.note, "not");
  EXPECT_EQ(entry.id.size(), 32u);
  // 30 days are 30 · 86400 = 2592000 s, counted from the wall clock at the moment of saving.
  EXPECT_EQ(entry.rotation_due, clock.unix + 2592000);
  EXPECT_EQ(password_of(id_of(0)), "  şifre ile boşluk ");
  // Closed, and its form gone.
  EXPECT_FALSE(app.editor_open());
  // Written before it was shown.
  auto file = read_vault_file(system_file_system(), app.vault_path);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, app.vault->file);
}

TEST_F(Editor, ANewEntryNeedsAPasswordBeforeAnythingElseIsLookedAt) {
  // The last value is not made of ASCII blanks, yet it counts as empty too, so a check for plain
  // spaces would not be enough.
  for (std::string_view password : {"", "   ", "\xE3\x80\x80"}) {
    open_new_entry(app);
    // A name over the limit would be refused too, but later.
    fill(*app.editor, std::string(300, 'a'), password);
    app.editor->rotation_days = "30";
    app.error_text = "eski hata";
    // Taken inside the loop, after the form is filled, so the comparison covers the save alone.
    const auto before = read_bytes(app.vault_path);
    const std::size_t events = app.audit_log.size();
    save_entry_editor(app);
    EXPECT_EQ(app.error_text, "Şifre boş olamaz.");
    EXPECT_TRUE(app.editor_open());
    // Nothing typed may be lost on a refusal: name, password and period are all still in the form
    // for another try.
    EXPECT_EQ(app.editor->taxpayer_name, std::string(300, 'a'));
    EXPECT_EQ(app.editor->password, password);
    EXPECT_EQ(app.editor->rotation_days, "30");
    EXPECT_TRUE(app.entries.empty());
    EXPECT_EQ(read_bytes(app.vault_path), before);
    EXPECT_EQ(app.audit_log.size(), events);
  }
}

TEST_F(Editor, AChangeKeepsThePasswordWhenEmptyAndTakesBlanksAsTheNewOne) {
  const std::string id = add("Ankara", "1234567890", "ank", clock.unix + 5 * 86400, "eski-şifre");
  const std::int64_t created = app.entries[0].created_at;
  const std::optional<std::int64_t> due = app.entries[0].rotation_due;
  // Moves the clock away from the creation time; otherwise created_at and updated_at would be
  // equal and the checks below could not tell them apart.
  clock.unix += 100;

  open_entry_for_change(app, app.entries[0]);
  app.editor->taxpayer_name = " Ankara Yeni ";
  // An empty period keeps the date; so do the ones that are no period.
  for (std::string_view period : {"", "0", "-5", "+", "abc", "106751991167301"}) {
    // A successful save closes the form, so later rounds open it again from the stored entry. The
    // first round uses the form with the untrimmed new name.
    if (!app.editor_open()) open_entry_for_change(app, app.entries[0]);
    app.editor->rotation_days = std::string(period);
    save_entry_editor(app);
    EXPECT_EQ(app.info_text, "Ankara Yeni güncellendi.") << period;
    EXPECT_EQ(app.entries[0].rotation_due, due) << period;
  }
  EXPECT_EQ(password_of(id), "eski-şifre");
  EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "update", "Ankara Yeni"}));
  EXPECT_EQ(app.entries[0].created_at, created);
  EXPECT_EQ(app.entries[0].updated_at, clock.unix);
  EXPECT_EQ(app.entries[0].id, id);

  // A single blank is a password like any other.
  open_entry_for_change(app, app.entries[0]);
  // Unlike for a new entry, where blanks are refused, here an empty field means "keep the old
  // password", so anything else typed has to count as a new one.
  app.editor->password = SecretString(" ");
  app.editor->rotation_days = "+7";
  save_entry_editor(app);
  EXPECT_EQ(password_of(id), " ");
  // The new date counts from the time of this save, not from the old due date.
  EXPECT_EQ(app.entries[0].rotation_due, clock.unix + 7 * 86400);
}

// Covers two refusals on one form: first by the name limit, 300 against 256, then by the disk once
// the name is short enough. Neither may add an audit event or close the form.
TEST_F(Editor, ARefusedSaveKeepsTheFormAndNamesTheReason) {
  const auto before = read_bytes(app.vault_path);
  open_new_entry(app);
  fill(*app.editor, std::string(300, 'a'), "şifre");
  const std::size_t events = app.audit_log.size();
  save_entry_editor(app);
  EXPECT_EQ(app.error_text,
            "Kayıt yazılamadı (mevcut zuna değişmedi): Sınır aşıldı (taxpayer_name): izin verilen 256, girilen 300.");
  EXPECT_TRUE(app.editor_open());
  EXPECT_EQ(app.editor->password, "şifre");
  EXPECT_EQ(app.editor->vkn, " 1234567890 ");
  EXPECT_EQ(app.audit_log.size(), events);
  EXPECT_EQ(read_bytes(app.vault_path), before);

  // The disk refuses: the file and the list stay as they were.
  app.editor->taxpayer_name = "Ankara";
  files.fail_rest = true;
  // Arms the failure for the next file system call, counted from those made so far, so it does not
  // depend on how many the setup needed.
  files.fail_at = files.calls + 1;
  save_entry_editor(app);
  EXPECT_EQ(app.error_text,
            "Kayıt yazılamadı (mevcut zuna değişmedi): Depolama hatası: No space left on device (os error 28)");
  EXPECT_TRUE(app.entries.empty());
  // A failed write is no reason to lock: the session stays open and the vault in memory still
  // lists nothing, matching the file.
  EXPECT_TRUE(app.vault->session);
  EXPECT_TRUE(list_entries(*app.vault)->empty());
  EXPECT_EQ(read_bytes(app.vault_path), before);
  EXPECT_EQ(app.editor->password, "şifre");
}

TEST_F(Editor, ASaveAfterTheIdleLimitLocksAndWithoutAVaultDoesNothing) {
  open_new_entry(app);
  fill(*app.editor, "Ankara", "şifre");
  // Moves the monotonic clock by exactly the idle limit, which is already enough to lock. The save
  // must notice this itself, since no idle check runs in between, and the lock takes the form with
  // its password away.
  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  save_entry_editor(app);
  EXPECT_FALSE(app.role);
  EXPECT_FALSE(app.editor_open());
  EXPECT_EQ(app.error_text, "Zuna kilitli — yeniden kilidini açın.");

  App empty = make();
  // Without a vault there is nothing to lock or write: the old error is cleared, but the form
  // stays open with its password.
  empty.vault.reset();
  open_new_entry(empty);
  fill(*empty.editor, "Ankara", "şifre");
  empty.error_text = "eski hata";
  save_entry_editor(empty);
  EXPECT_EQ(empty.error_text, "");
  EXPECT_TRUE(empty.editor_open());
  EXPECT_EQ(empty.editor->password, "şifre");
}

TEST_F(Editor, CancelZeroesThePasswordAndEmptiesTheForm) {
  int forgotten = 0;
  app.services.forget_text_edit_state = [&] { ++forgotten; };
  open_new_entry(app);
  fill(*app.editor, "Ankara", "yarım-şifre");
  // Read after the form is filled, because filling it replaces a password and could add to the
  // count. The check below is "at least" since other secrets may be wiped as well; the size is in
  // bytes, 13 for these 11 letters and signs.
  const auto wiped = secret_stats().wiped_bytes.load();
  const std::size_t events = app.audit_log.size();
  cancel_entry_editor(app);
  EXPECT_FALSE(app.editor_open());
  EXPECT_GE(secret_stats().wiped_bytes.load(), wiped + std::string_view("yarım-şifre").size());
  // The text field keeps editing state of its own, so closing the form has to call the hook that
  // drops it, here once.
  EXPECT_EQ(forgotten, 1);
  EXPECT_EQ(app.audit_log.size(), events);
  EXPECT_TRUE(app.info_text.empty());
}

}  // namespace
}  // namespace zuna::desktop
