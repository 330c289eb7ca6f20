/*
 * Exercises what a user can do with the entry list: search, move the selection, use shortcuts,
 * read the reminders, copy a password, delete and open the form. The tests share one app whose
 * view state (search text, selected id, pending delete, open form) the actions read and change,
 * and they set the fixture's clocks to reach deadlines and the idle limit. Actions that touch the
 * vault report through the info or error text and the audit log, and at the idle limit they lock
 * instead of acting.
 */
#include "app/entries_actions.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "app/clipboard_clearing.hpp"
#include "app/editor_actions.hpp"
#include "app/idle_lock.hpp"
#include "app/two_step_delete.hpp"
#include "support/entries_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using Entries = testing::WithEntries;
using testing::read_bytes;

// Matches are positions in app.entries, so they hold only until the list changes. Turning them
// into names keeps their order and makes a failed comparison readable.
std::vector<std::string> names_of(const App& app, const std::vector<std::size_t>& matches) {
  std::vector<std::string> names;
  for (std::size_t i : matches) names.emplace_back(app.entries[i].taxpayer_name.view());
  return names;
}

// Name, tax number and user id are searched as one text joined by blanks, such as "ankara gıda ltd
// 1234567890 ankgida", which is why "ltd 123" finds the first entry. Matches come in list order,
// and an empty query matches the whole list.
TEST_F(Entries, SearchesNameTaxNumberAndUserIdWithTheTurkishIsFoldedTogether) {
  add("Ankara Gıda Ltd", "1234567890", "ankgida");
  add("İzmir Tekstil", "9876543217", "izmir01");
  add("izmir Lojistik", "1111111114", "lojistik");
  add("Bursa ISI A.Ş.", "4700123450", "bursa");
  add("Şişli Mali Müşavirlik", "2222222222", "sisli");
  add("IRMAK İnşaat", "3333333333", "irmak");
  add("istanbul kırtasiye", "4444444444", "kirtasiye");
  add("ŞİŞLİ DEPO", "5555555555", "depo");
  add("Irmak Kuruyemiş", "6666666666", "ku");
  add("İSTANBUL Kırtasiye", "7777777777", "ik");
  const struct {
    std::string_view query;
    std::vector<std::string> names;
  } cases[] = {
      {"",
       {"Ankara Gıda Ltd", "İzmir Tekstil", "izmir Lojistik", "Bursa ISI A.Ş.", "Şişli Mali Müşavirlik",
        "IRMAK İnşaat", "istanbul kırtasiye", "ŞİŞLİ DEPO", "Irmak Kuruyemiş", "İSTANBUL Kırtasiye"}},
      // Trimmed and lower-cased.
      {"  ANKA ", {"Ankara Gıda Ltd"}},
      // Across the joins: the end of the name, a blank, the tax number.
      {"ltd 123", {"Ankara Gıda Ltd"}},
      {"3217 izmir", {"İzmir Tekstil"}},
      // Every spelling of İ, I, ı and i finds the others, in the query and
      // in the entries alike.
      {"İzmir", {"İzmir Tekstil", "izmir Lojistik"}},
      {"izmir", {"İzmir Tekstil", "izmir Lojistik"}},
      {"ızmır", {"İzmir Tekstil", "izmir Lojistik"}},
      {"ŞİŞLİ", {"Şişli Mali Müşavirlik", "ŞİŞLİ DEPO"}},
      {"Şişli", {"Şişli Mali Müşavirlik", "ŞİŞLİ DEPO"}},
      {"ŞIŞLI", {"Şişli Mali Müşavirlik", "ŞİŞLİ DEPO"}},
      {"ırmak", {"IRMAK İnşaat", "Irmak Kuruyemiş"}},
      {"IRMAK", {"IRMAK İnşaat", "Irmak Kuruyemiş"}},
      {"İRMAK", {"IRMAK İnşaat", "Irmak Kuruyemiş"}},
      {"İstanbul", {"istanbul kırtasiye", "İSTANBUL Kırtasiye"}},
      {"istanbul KIRTASİYE", {"istanbul kırtasiye", "İSTANBUL Kırtasiye"}},
      {"ıstanbul kirtasiye", {"istanbul kırtasiye", "İSTANBUL Kırtasiye"}},
      // İ written as I and a combining dot is the same letter.
      {"I\u0307stanbul", {"istanbul kırtasiye", "İSTANBUL Kırtasiye"}},
      {"ISI", {"Bursa ISI A.Ş."}},
      {"ısı", {"Bursa ISI A.Ş."}},
      {"a.ş.", {"Bursa ISI A.Ş."}},
      {"yok", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names_of(app, matching_entries(app.entries, c.query)), c.names) << c.query;
  }
}

// One frame of key presses. Both selected and expected count positions in the whole list, not
// among the matches, so moving down from 0 to the next match gives 2 when entry 1 is hidden.
struct NavigationCase {
  const char* what;
  int selected;  // index into the entries, -1 for none, -2 for an id no match has
  bool up, down, enter;
  int expected;  // -1 for none
};

// The selection steps through the matches and stops at both ends instead of wrapping around. A
// selected entry that the search hides is treated as no selection, so the next key starts at the
// first or last match.
TEST_F(Entries, ArrowKeysAndEnterMoveTheSelectionOverTheMatches) {
  add("Ankara Bir");
  add("Bursa");
  add("Ankara İki");
  add("Ankara Üç");
  app.entries_view.search_text = "ankara";  // matches 0, 2 and 3
  const NavigationCase cases[] = {
      {"down with nothing selected takes the first", -1, false, true, false, 0},
      {"up with nothing selected takes the last", -1, true, false, false, 3},
      {"down moves over the hidden entry", 0, false, true, false, 2},
      {"up moves back", 3, true, false, false, 2},
      {"down on the last keeps it", 3, false, true, false, 3},
      {"up on the first keeps it", 0, true, false, false, 0},
      {"both together do nothing", 2, true, true, false, 2},
      {"a selection the search hides counts as none", 1, false, true, false, 0},
      {"enter with nothing selected takes the first", -1, false, false, true, 0},
      {"enter with a selection does nothing", 3, false, false, true, 3},
      {"an id of no entry counts as none", -2, true, false, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app.entries_view.selected_id.reset();
    // The view remembers an id rather than a position, so the case's index is translated first; an
    // id can also outlive its entry, which the "gone" case tries.
    if (c.selected >= 0) app.entries_view.selected_id = id_of(static_cast<std::size_t>(c.selected));
    if (c.selected == -2) app.entries_view.selected_id = "gone";
    const auto before = app.entries_view.selected_id;
    // Cleared for each case, so a true value afterwards comes from this call. Up on the first
    // entry keeps the selection but still asks for the scroll, while both arrows together do not.
    app.entries_view.scroll_to_selected = false;
    apply_entry_navigation(app, c.up, c.down, c.enter);
    const auto expected = c.expected < 0 ? std::nullopt : std::optional(id_of(static_cast<std::size_t>(c.expected)));
    EXPECT_EQ(app.entries_view.selected_id, expected);
    // Also when the selection stays where it was.
    EXPECT_EQ(app.entries_view.scroll_to_selected, c.up != c.down || (c.enter && !before));
  }
  // Nothing matches: nothing happens.
  app.entries_view.search_text = "yok";
  app.entries_view.selected_id.reset();
  // With no match there is no first entry to take; the key must not select a hidden one or reach
  // past an empty list.
  apply_entry_navigation(app, false, true, false);
  EXPECT_FALSE(app.entries_view.selected_id);
}

// The return value tells the caller to take the focus from the search field. It is true just for
// the Esc that comes while that field has the focus and no form is open.
TEST_F(Entries, ShortcutsOpenTheEditorFocusTheSearchAndEscClosesWhatIsOpen) {
  add("Ankara");
  // Ctrl+F asks the toolbar to focus the search field.
  EXPECT_FALSE(apply_entry_shortcuts(app, {.find = true}));
  EXPECT_TRUE(app.entries_view.focus_search);

  // Ctrl+N opens an empty form; with it open, neither Ctrl+F nor Ctrl+N acts.
  app.entries_view.focus_search = false;
  apply_entry_shortcuts(app, {.new_entry = true});
  EXPECT_TRUE(app.editor_open());
  EXPECT_TRUE(app.focus_editor);
  EXPECT_FALSE(app.editor->editing);
  // Typed text serves as a marker: a second Ctrl+N that opened a new form would empty it.
  app.editor->taxpayer_name = "yazılan";
  apply_entry_shortcuts(app, {.find = true, .new_entry = true});
  EXPECT_FALSE(app.entries_view.focus_search);
  EXPECT_EQ(app.editor->taxpayer_name, "yazılan");
  // An open form also stops the arrow keys, even with no text field reported as focused.
  EXPECT_FALSE(entry_navigation_allowed(app, false, false));

  // Esc closes the editor and empties its password, and leaves the search.
  app.editor->password = SecretString("yarım-şifre");
  app.entries_view.search_text = "ank";
  // The earlier total is needed because the counter keeps growing; the difference has to cover the
  // bytes of the half-typed password.
  const auto wiped = secret_stats().wiped_bytes.load();
  // One Esc closes one thing: the form goes first and the search text survives, so a second Esc is
  // needed to empty the search.
  EXPECT_FALSE(apply_entry_shortcuts(app, {.escape = true}));
  EXPECT_FALSE(app.editor_open());
  EXPECT_GE(secret_stats().wiped_bytes.load(), wiped + std::string_view("yarım-şifre").size());
  EXPECT_EQ(app.entries_view.search_text, "ank");

  // Esc with the editor closed empties the search; the field loses the
  // focus only when it had it.
  EXPECT_FALSE(apply_entry_shortcuts(app, {.escape = true}));
  EXPECT_TRUE(app.entries_view.search_text.empty());
  EXPECT_TRUE(apply_entry_shortcuts(app, {.escape = true, .search_focused = true}));

  // Ctrl+N and Esc in one frame: the form opened is closed again.
  apply_entry_shortcuts(app, {.new_entry = true, .escape = true});
  EXPECT_FALSE(app.editor_open());

  // An "asistan" gets no form.
  app.role = Role::Viewer;
  apply_entry_shortcuts(app, {.new_entry = true});
  EXPECT_FALSE(app.editor_open());
}

// Two separate checks: one says whether the arrows may move the selection, looking at focus and
// open forms, the other whether entry keys count at all, looking at the session.
TEST_F(Entries, NavigationWaitsForOtherFieldsAndKeysForAnOpenSession) {
  EXPECT_TRUE(entry_navigation_allowed(app, false, false));
  EXPECT_TRUE(entry_navigation_allowed(app, true, true));
  // The first flag alone blocks the arrows; with the second set as well they are allowed again.
  EXPECT_FALSE(entry_navigation_allowed(app, true, false));
  // A waiting import holds the keys as an open editor does.
  app.import_preview.emplace();
  EXPECT_FALSE(entry_navigation_allowed(app, false, false));
  app.import_preview.reset();

  EXPECT_TRUE(entry_keys_active(app));
  // At exactly the limit the keys are already dead. The check just reads the clock and locks
  // nothing itself, so stepping back 1 ms makes them active again.
  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  EXPECT_FALSE(entry_keys_active(app));
  clock.mono -= 1ms;
  EXPECT_TRUE(entry_keys_active(app));
  // An explicit lock ends the keys even though the idle limit has not been reached.
  lock_vault(*app.vault);
  EXPECT_FALSE(entry_keys_active(app));
}

// Days are rounded up once overdue and down while still to come: 86401 s late is "2 gün", while 7
// days and 23 hours ahead is "7 gün". The reminder covers up to seven such days, so 8 · 86400 s
// ahead is left out. A date equal to now already counts as overdue.
TEST_F(Entries, RenewalDatesGiveTheReminderAndTheTableBadge) {
  const std::int64_t now = clock.unix;
  const struct {
    std::int64_t due;
    std::optional<std::string> item_state;  // none: not in the reminder
    std::optional<std::string> badge;
  } cases[] = {
      {now, "süresi doldu", "şifre süresi geldi"},
      {now - 1, "1 gün gecikmiş", "şifre süresi geldi"},
      {now - 86400, "1 gün gecikmiş", "şifre süresi geldi"},
      {now - 86401, "2 gün gecikmiş", "şifre süresi geldi"},
      {now + 1, "bugün doluyor", "şifre: bugün"},
      {now + 86399, "bugün doluyor", "şifre: bugün"},
      {now + 7 * 86400 + 23 * 3600, "7 gün kaldı", "şifre: 7 gün"},
      {now + 8 * 86400, std::nullopt, std::nullopt},
      // Dates from a file may lie anywhere in the range.
      {std::numeric_limits<std::int64_t>::max(), std::nullopt, std::nullopt},
      {std::numeric_limits<std::int64_t>::min(), "106751991186977 gün gecikmiş", "şifre süresi geldi"},
  };
  // The smallest date checks for overflow: a difference capped at the 64-bit maximum would give
  // 106751991167301 days, but the expected count is 19676 days higher, so the full distance has to
  // be computed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due);
    PublicEntry entry = new_public_entry("Ankara", "", "", "", clock);
    entry.rotation_due = c.due;
    const RotationReminder reminder = rotation_reminder({entry}, now);
    // Stays empty when the entry is in neither list, which is what the cases without a state
    // expect.
    std::optional<std::string> state;
    if (!reminder.overdue.empty()) state = rotation_item_state(reminder.overdue[0]);
    if (!reminder.due_soon.empty()) state = rotation_item_state(reminder.due_soon[0]);
    EXPECT_EQ(state, c.item_state);
    const auto badge = rotation_badge(entry, now);
    EXPECT_EQ(badge ? std::optional(badge->text) : std::nullopt, c.badge);
    if (badge) {
      EXPECT_EQ(badge->overdue, c.due <= now);
    }
  }
  // An entry without a due date takes no part in renewal: no reminder and no badge.
  PublicEntry without = new_public_entry("Bursa", "", "", "", clock);
  EXPECT_TRUE(rotation_reminder({without}, now).empty());
  EXPECT_FALSE(rotation_badge(without, now));
}

// Overdue entries are sorted by days late, longest first, and the coming ones by days left,
// nearest first. The two entries one day late must stay in list order, so the sort has to be
// stable. "Uzak", 30 days ahead, appears in neither list.
TEST_F(Entries, TheReminderListsTheLongestOverdueFirstAndKeepsTheOrderOfEqualDays) {
  const std::int64_t now = clock.unix;
  add("Bir gün", "", "", now - 86400);
  add("Üç gün", "", "", now - 3 * 86400);
  add("Yakında", "", "", now + 2 * 86400);
  add("Bir gün de", "", "", now - 86400);
  add("Uzak", "", "", now + 30 * 86400);
  add("Bugün", "", "", now + 60);
  const RotationReminder reminder = rotation_reminder(app.entries, now);
  std::vector<std::string> overdue, soon;
  for (const auto& item : reminder.overdue) overdue.push_back(item.taxpayer_name);
  for (const auto& item : reminder.due_soon) soon.push_back(item.taxpayer_name);
  EXPECT_EQ(overdue, (std::vector<std::string>{"Üç gün", "Bir gün", "Bir gün de"}));
  EXPECT_EQ(soon, (std::vector<std::string>{"Bugün", "Yakında"}));
  // The item carries the id of its entry, so the sorted reminder still leads back to the right
  // one: the longest overdue was added second, at position 1.
  EXPECT_EQ(reminder.overdue[0].id, id_of(1));
  EXPECT_EQ(rotation_status_text(reminder), "Rotasyon: 3 gecikmiş · 2 yaklaşıyor");
}

// Fourteen days are 14 · 86400 = 1209600 s. One second less gives no reminder, exactly that many
// does. A recent copy or a recent export is enough by itself.
TEST_F(Entries, TheBackupReminderComesAfterFourteenDaysWithoutACopyOrExport) {
  const std::int64_t now = clock.unix;
  const struct {
    std::optional<std::int64_t> son_kopya, son_export;
    bool unreadable;
    BackupReminder expected;
  } cases[] = {
      {std::nullopt, std::nullopt, false, BackupReminder::Missing},
      {now - 1209599, std::nullopt, false, BackupReminder::None},
      {now - 1209600, std::nullopt, false, BackupReminder::Missing},
      {std::nullopt, now - 1209599, false, BackupReminder::None},
      // The later of the two counts.
      {now - 2000000, now - 10, false, BackupReminder::None},
      {now - 10, now - 2000000, false, BackupReminder::None},
      {now - 2000000, now - 1300000, false, BackupReminder::Missing},
      // Far in the past, the difference saturates.
      {std::numeric_limits<std::int64_t>::min(), std::nullopt, false, BackupReminder::Missing},
      {now, now, true, BackupReminder::MarkerUnreadable},
  };
  for (const auto& c : cases) {
    app.marker.son_kopya = c.son_kopya;
    app.marker.son_export = c.son_export;
    // An unreadable marker wins over the dates: the last case has both set to now and still
    // reports the marker.
    app.marker_unreadable = c.unreadable;
    EXPECT_EQ(backup_reminder(app, now), c.expected);
  }
  // Before 1970 the clock counts as 0.
  app.marker.son_kopya = 0;
  app.marker_unreadable = false;
  // The copy time is 0 as well, so a clock before 1970 finds a copy of age zero and gives no
  // reminder.
  EXPECT_EQ(backup_reminder(app, -5), BackupReminder::None);
}

// The clearing deadline uses the monotonic clock, so setting the system time cannot shift it,
// while the audit event uses the wall clock. The password keeps its blanks, and an older error
// message is left standing.
TEST_F(Entries, CopyingPutsThePasswordOnTheClipboardForThirtySeconds) {
  const std::string id = add("Ankara Gıda", "1234567890", "ank", std::nullopt, " boşluklu şifre ");
  app.error_text = "eski hata";
  copy_entry_password(app, id);
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{" boşluklu şifre "});
  EXPECT_EQ(app.clipboard_clear_at, clock.mono + 30s);
  EXPECT_EQ(app.info_text, "Şifre panoda — 30 saniye içinde otomatik silinecek.");
  EXPECT_EQ(app.error_text, "eski hata");
  EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "copy", "Ankara Gıda"}));

  // The frame replaces it once 30 s have passed, not before.
  clock.mono += 30s - 1ns;
  EXPECT_FALSE(clear_clipboard_when_due(app.clipboard_clear_at, clock.mono, app.services.clipboard));
  clock.mono += 1ns;
  EXPECT_TRUE(clear_clipboard_when_due(app.clipboard_clear_at, clock.mono, app.services.clipboard));
  EXPECT_EQ(clipboard.texts.back(), "Zarvel — pano temizlendi");
}

// A copy that fails must leave no deadline behind, since the clearing would otherwise announce a
// password that was not there. It also leaves no audit event.
TEST_F(Entries, ACopyThatFailsSaysSoAndRecordsNothing) {
  const std::string id = add("Ankara");
  const std::size_t events = app.audit_log.size();
  // Counted before the password is revealed, so an equal count afterwards shows that the temporary
  // copy was released on the failing paths too.
  const auto live = secret_stats().live_buffers.load();
  for (bool with_clipboard : {false, true}) {
    SCOPED_TRACE(with_clipboard ? "the clipboard refuses" : "no clipboard");
    app.services.clipboard = with_clipboard ? &clipboard : nullptr;
    // Set again in each round; the round without a clipboard has nobody to use the refusal up.
    clipboard.refusals = 1;
    app.error_text.clear();
    copy_entry_password(app, id);
    EXPECT_EQ(app.error_text, "Panoya kopyalanamadı.");
    EXPECT_FALSE(app.clipboard_clear_at);
    EXPECT_EQ(app.audit_log.size(), events);
    // The revealed password is gone again.
    EXPECT_EQ(secret_stats().live_buffers.load(), live);
  }
  // Puts the working clipboard back, so that the next error can come only from the unknown id.
  app.services.clipboard = &clipboard;
  copy_entry_password(app, "başka");
  EXPECT_EQ(app.error_text, "Kayıt bulunamadı.");

  // After the idle limit a copy locks the session before it reveals anything, and the last event
  // is then the lock, not a copy.
  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  copy_entry_password(app, id);
  EXPECT_FALSE(app.role);
  EXPECT_EQ(app.error_text, "Zuna kilitli — yeniden kilidini açın.");
  EXPECT_EQ(last_event().action, "lock");
}

// One slot holds the armed key for all delete buttons, so arming one replaces another. A click
// elsewhere disarms just the button's own key: "op:Ali" survives it here. Confirming empties the
// slot, so one more click arms again instead of deleting a second time.
TEST(TwoStepDelete, SilArmsOnayConfirmsAndAnyOtherClickDisarms) {
  const struct {
    std::optional<std::string> pending;
    bool clicked, elsewhere;
    std::optional<std::string> after;
    bool confirmed;
  } cases[] = {
      {std::nullopt, true, false, "kayıt:1", false},
      {std::nullopt, false, true, std::nullopt, false},
      // Another key armed: "Sil" here takes over.
      {"op:Ali", true, false, "kayıt:1", false},
      {"op:Ali", false, true, "op:Ali", false},
      {"kayıt:1", true, false, std::nullopt, true},
      {"kayıt:1", false, true, std::nullopt, false},
      {"kayıt:1", false, false, "kayıt:1", false},
  };
  for (const auto& c : cases) {
    std::optional<std::string> pending = c.pending;
    EXPECT_EQ(two_step_delete_step(pending, "kayıt:1", c.clicked, c.elsewhere), c.confirmed);
    EXPECT_EQ(pending, c.after);
  }
}

// The event and the message carry the name, which has to be taken before the entry is gone. The
// selection is dropped because its id no longer belongs to any entry.
TEST_F(Entries, ADeleteWritesTheFileRecordsTheNameAndDropsTheSelection) {
  add("Ankara");
  const std::string id = add("Bursa");
  add("İzmir");
  app.entries_view.selected_id = id;
  // The prefix keeps entry keys apart from other keys that share the pending slot, such as
  // "op:Ali".
  EXPECT_EQ(entry_delete_key(id), "kayıt:" + id);
  delete_listed_entry(app, id);
  EXPECT_EQ(app.info_text, "Bursa silindi.");
  EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "delete", "Bursa"}));
  EXPECT_FALSE(app.entries_view.selected_id);
  ASSERT_EQ(app.entries.size(), 2u);
  // On disk as in memory.
  auto file = read_vault_file(system_file_system(), app.vault_path);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, app.vault->file);

  // Another selection stays.
  app.entries_view.selected_id = id_of(0);
  // Position 1 is now "İzmir", since the list closed up after "Bursa" was removed.
  delete_listed_entry(app, id_of(1));
  EXPECT_EQ(app.entries_view.selected_id, id_of(0));
}

// The write comes before the change to the list: when it fails, entry, file bytes and audit log
// are all unchanged, and the message says so.
TEST_F(Entries, AFailedDeleteLeavesTheFileAndTheListAsTheyWere) {
  const std::string id = add("Ankara");
  const auto before = read_bytes(app.vault_path);
  files.fail_rest = true;
  // Lets the very next file system call fail, however many the setup and the add made before.
  files.fail_at = files.calls + 1;
  const std::size_t events = app.audit_log.size();
  delete_listed_entry(app, id);
  EXPECT_EQ(app.error_text,
            "Silme başarısız (zuna değişmedi): Depolama hatası: No space left on device (os error 28)");
  EXPECT_EQ(app.entries.size(), 1u);
  EXPECT_EQ(read_bytes(app.vault_path), before);
  EXPECT_EQ(app.audit_log.size(), events);
  // The disk works again, so what stops the second delete is the idle limit and not the storage
  // error.
  files.fail_rest = false;

  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  delete_listed_entry(app, id);
  EXPECT_FALSE(app.role);
  EXPECT_EQ(app.error_text, "Zuna kilitli — yeniden kilidini açın.");
}

// An armed delete that outlived a lock would need a single click after the next unlock. Both ways
// to lock, the direct one and the idle check, have to empty the slot.
TEST_F(Entries, ADeleteArmedBeforeALockIsDisarmedByEveryLock) {
  const std::string id = add("Ankara");
  for (const char* path : {"lock_session", "idle"}) {
    SCOPED_TRACE(path);
    // The first round leaves the session locked, so the fixture is set up again for the second.
    // The id comes from before that, which does no harm: the slot is just text and is emptied
    // without looking up the entry.
    SetUp();
    app.pending_delete = entry_delete_key(id);
    if (std::string_view(path) == "idle") {
      clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
      lock_when_idle(app);
    } else {
      lock_session(app);
    }
    EXPECT_FALSE(app.role);
    EXPECT_FALSE(app.pending_delete);
  }
}

// Follows one form through three openings. The hook counts how often the toolkit's field state is
// dropped: not on the first opening, then once for each form that is replaced.
TEST_F(Entries, EditOpensTheFormFilledAndAnOpenFormIsWipedBeforeItIsReplaced) {
  const std::string id = add("Ankara Gıda", "1234567890", "ank");
  int forgotten = 0;
  app.services.forget_text_edit_state = [&] { ++forgotten; };
  // The pointer is used again at the end; this holds because nothing in between adds, changes or
  // removes an entry.
  const PublicEntry* entry = find_listed_entry(app, id);
  ASSERT_TRUE(entry);
  open_entry_for_change(app, *entry);
  EXPECT_TRUE(app.editor_open());
  EXPECT_TRUE(app.focus_editor);
  ASSERT_TRUE(app.editor->editing);
  // The form keeps the whole entry it was opened for, which also marks it as a change rather than
  // a new entry.
  EXPECT_EQ(*app.editor->editing, *entry);
  EXPECT_EQ(app.editor->taxpayer_name, "Ankara Gıda");
  EXPECT_EQ(app.editor->vkn, "1234567890");
  EXPECT_EQ(app.editor->userid, "ank");
  // Password and period start empty even though the entry has a password: the form does not reveal
  // it, and leaving either field empty keeps what is stored.
  EXPECT_TRUE(app.editor->password.empty());
  EXPECT_TRUE(app.editor->rotation_days.empty());
  // Nothing was open, so there was nothing to forget.
  EXPECT_EQ(forgotten, 0);

  // "Yeni kayıt" over a half-typed password: the password and the toolkit's
  // copy of the field go before the new form comes.
  app.editor->password = SecretString("yarım-kalan-şifre");
  const auto wiped = secret_stats().wiped_bytes.load();
  // Cleared by hand, as the first opening had set it; the check below then proves that the new
  // form asks for the focus itself.
  app.focus_editor = false;
  open_new_entry(app);
  EXPECT_EQ(forgotten, 1);
  EXPECT_GE(secret_stats().wiped_bytes.load(), wiped + std::string_view("yarım-kalan-şifre").size());
  // The link to "Ankara Gıda" must be gone, or saving the new form would overwrite that entry.
  EXPECT_FALSE(app.editor->editing);
  EXPECT_TRUE(app.editor->taxpayer_name.empty());
  EXPECT_TRUE(app.editor->password.empty());
  EXPECT_TRUE(app.focus_editor);

  // And "Düzenle" over an open form the same.
  app.editor->password = SecretString("yine-yarım");
  // Opening the same entry again does not bring the typed password back: the old form is wiped and
  // a fresh one is filled from the entry.
  open_entry_for_change(app, *entry);
  EXPECT_EQ(forgotten, 2);
  EXPECT_TRUE(app.editor->password.empty());
}

}  // namespace
}  // namespace zuna::desktop
