/*
 * Builds Apps over a data folder on disk, with a file system that logs its calls and can be told
 * to fail, a clock the tests move by hand and a recording clipboard. Tests on AppTest write their
 * files before make(), since the App reads them while it is built. Tests on SignedIn begin with an
 * `app` whose session is open and whose forms are filled, and follow what wiping, locking and
 * reloading leave behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/app.hpp"
#include "app/session_actions.hpp"
#include "files/audit_file.hpp"
#include "files/vault_file_store.hpp"
#include "support/app_fixture.hpp"
#include "support/test_support.hpp"
#include "zuna/entries.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zuna::desktop {
namespace {

using testing::AppTest;
using testing::read_bytes;
using testing::RecordingClipboard;
using testing::SignedIn;
using testing::unlocked_vault;
using testing::write_bytes;

TEST_F(AppTest, StartsEmptyWithoutAnyFile) {
  App app = make();
  // The folder is made during the build, not by the test.
  EXPECT_TRUE(std::filesystem::is_directory(data));
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: everything for the owner, nothing
  // for the group or others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
  EXPECT_TRUE(app.audit_log.empty());
  EXPECT_FALSE(app.vault_file_exists);
  EXPECT_FALSE(app.bak_file_exists);
  EXPECT_FALSE(app.vault);
  EXPECT_FALSE(app.role);
  EXPECT_TRUE(app.info_text.empty());
  EXPECT_TRUE(app.error_text.empty());
  EXPECT_EQ(app.vault_path, data / "zuna.json");
  EXPECT_EQ(app.page, Page::Entries);
  EXPECT_TRUE(app.focus_lock_field);
  EXPECT_EQ(app.auto_lock_secs, 600u);
  EXPECT_FALSE(app.presence.start_hidden);
  EXPECT_EQ(app.marker, Marker{});
  EXPECT_FALSE(app.marker_unreadable);
  EXPECT_FALSE(app.last_copy_attempt);
  EXPECT_EQ(app.scale_percent, 100u);
  EXPECT_EQ(app.theme, Theme::System);
}

// Nothing is left to default to the machine's own: an App without one of
// the services it needs is not built, and the error names the missing one.
TEST_F(AppTest, IsNotBuiltWithoutAServiceItNeeds) {
  // With every service missing the answer is "files", which fixes the check that comes first.
  EXPECT_EQ(missing_service(AppServices{}), "files");
  const std::vector<std::pair<std::string, std::function<void(AppServices&)>>> forgotten{
      {"files", [](AppServices& s) { s.files = nullptr; }},
      {"clock", [](AppServices& s) { s.clock = nullptr; }},
      {"data_folder", [](AppServices& s) { s.data_folder = nullptr; }},
      {"file_dialog", [](AppServices& s) { s.file_dialog = nullptr; }},
      {"start_bridge", [](AppServices& s) { s.start_bridge = nullptr; }},
      {"autostart", [](AppServices& s) { s.autostart = nullptr; }},
      {"program_path", [](AppServices& s) { s.program_path = nullptr; }},
      {"native_messaging_hosts", [](AppServices& s) { s.native_messaging_hosts = nullptr; }},
      {"folder_opener", [](AppServices& s) { s.folder_opener = nullptr; }},
  };
  for (const auto& [name, forget] : forgotten) {
    // A complete set each time, as the one before was moved into app_new; only one service is then
    // taken away, so the name in the error can have one cause.
    AppServices s = services();
    forget(s);
    auto app = app_new({"zarvel"}, std::move(s));
    ASSERT_FALSE(app) << name;
    EXPECT_EQ(app.error(), "no " + name + " service");
  }
  // All those refusals came before the first file access.
  EXPECT_TRUE(files.log.empty());

  // Those that come with a window may be missing.
  AppServices windowless = services();
  windowless.clipboard = nullptr;
  windowless.forget_text_edit_state = nullptr;
  EXPECT_TRUE(app_new({"zarvel"}, std::move(windowless)));
}

// A bridge whose thread did not start ends the program, which the shell
// reports.
TEST_F(AppTest, IsNotBuiltWhenTheBridgesThreadDoesNotStart) {
  AppServices s = services();
  // Stands in for a thread that fails to start; the text has to reach the caller unchanged,
  // without a prefix.
  s.start_bridge = [](FileSystem&, const std::filesystem::path&) -> std::expected<bridge::BridgeStart, std::string> {
    return std::unexpected(std::string("köprü iş parçacığı başlatılamadı"));
  };
  auto app = app_new({"zarvel"}, std::move(s));
  ASSERT_FALSE(app);
  EXPECT_EQ(app.error(), "köprü iş parçacığı başlatılamadı");
}

TEST_F(AppTest, ReadsTheMarkerAndTheAppearanceAtStart) {
  std::filesystem::create_directories(data);
  write_bytes(data / "ayar.json", R"({"olcek":104,"tema":"koyu"})");
  write_bytes(data / "yedek.json", R"({"klasor":"/yedek","son_kopya":1700000000})");
  App app = make();
  // The stored 104 comes out as 100, while the theme from the same file is kept.
  EXPECT_EQ(app.scale_percent, 100u);
  EXPECT_EQ(app.theme, Theme::Dark);
  EXPECT_EQ(app.marker.klasor, "/yedek");
  EXPECT_EQ(app.marker.son_kopya, 1700000000);
  EXPECT_FALSE(app.marker_unreadable);

  // Text where a time belongs makes the marker unreadable: the App is still built, with an empty
  // marker and the flag set.
  write_bytes(data / "yedek.json", R"({"son_kopya":"dün"})");
  App paused = make();
  EXPECT_TRUE(paused.marker_unreadable);
  EXPECT_EQ(paused.marker, Marker{});
}

TEST_F(AppTest, BuildsInItsOrder) {
  write_vault();
  App app = make();
  const std::vector<std::string> expected = {
      "create_folders .zarvel",      "metadata audit.jsonl",        "metadata audit.jsonl.bak",
      "read_regular_file yedek.json", "metadata zuna.json",          "read_regular_file ayar.json",
      "read_regular_file ayar.json",  "metadata zuna.json",          "read_regular_file zuna.json",
  };
  // Compared as a whole, so an added, dropped or moved file access fails the test, including the
  // second read of ayar.json and the second look at zuna.json.
  EXPECT_EQ(files.log, expected);
  EXPECT_TRUE(app.vault_file_exists);
  ASSERT_TRUE(app.vault);
  // Loading the file offers the operators to choose from but opens no session.
  EXPECT_FALSE(app.vault->session);
  EXPECT_FALSE(app.role);
  EXPECT_EQ(app.operator_choices, (std::vector<OperatorChoice>{{"Ayşe", Role::Admin}}));
  EXPECT_TRUE(app.error_text.empty());
}

TEST_F(AppTest, GoesOnWhenTheDataFolderCannotBeMade) {
  // Fails the first file call, which in the order listed in the test above is the creation of the
  // folder.
  files.fail_at = 1;
  App app = make();
  EXPECT_TRUE(app.error_text.empty());
  EXPECT_FALSE(app.vault_file_exists);
}

// Both files are small; one past 64 KiB is no file of ours (a link to a
// device or a huge file would else be read to its end) and counts as
// unusable: the default appearance, a paused automatic copy.
TEST_F(AppTest, TheAppearanceAndTheMarkerAreReadUpTo64KiB) {
  std::filesystem::create_directories(data);
  // Puts the spaces before the closing brace, so the JSON stays valid and only its size changes.
  // `size` must not be below the length of `json`, or the unsigned subtraction would wrap.
  const auto padded = [](std::string_view json, std::size_t size) {
    std::string text(json);
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
  };
  // The last size that is read and the first that is refused.
  for (const std::size_t size : {std::size_t{65536}, std::size_t{65537}}) {
    SCOPED_TRACE(size);
    const bool read = size == 65536;
    write_bytes(data / "ayar.json", padded(R"({"olcek":130,"tema":"koyu"})", size));
    write_bytes(data / "yedek.json", padded(R"({"klasor":"/yedek"})", size));
    App app = make();
    EXPECT_EQ(app.scale_percent, read ? 130u : 100u);
    EXPECT_EQ(app.theme, read ? Theme::Dark : Theme::System);
    EXPECT_EQ(app.marker.klasor, read ? std::optional<std::string>("/yedek") : std::nullopt);
    EXPECT_EQ(app.marker_unreadable, !read);
  }
}

TEST_F(AppTest, OffersThePreviousFileOnlyWhenTheVaultFileIsMissing) {
  std::filesystem::create_directories(data);
  // The content is no vault at all: the file's presence alone sets the flag.
  write_bytes(data / "zuna.json.bak", "x");
  EXPECT_TRUE(make().bak_file_exists);
  write_vault();
  App both = make();
  EXPECT_FALSE(both.bak_file_exists);
  EXPECT_TRUE(both.vault_file_exists);
}

TEST_F(AppTest, TheAuditMessageWinsOverTheVaultMessage) {
  std::filesystem::create_directories(data);
  write_bytes(data / "zuna.json", R"({"format": 1})");
  EXPECT_EQ(make().error_text, kOldFormatText);

  // Now both files are bad, and the single error line has to show the audit log's message while
  // the vault stays unloaded.
  write_bytes(data / "audit.jsonl", "broken\n");
  App app = make();
  EXPECT_FALSE(app.vault);
  EXPECT_EQ(app.error_text, "Denetim günlüğü bozuk bulunca arşivlendi (audit.jsonl.corrupt-" +
                                std::to_string(clock.unix) + ") ve yeni günlüğe geçildi.");
}

TEST_F(AppTest, StartsHiddenOnlyForTheExactArgument) {
  EXPECT_TRUE(make({"zarvel", "--tepsi"}).presence.start_hidden);
  // The argument counts in the first position too, where a program name usually stands.
  EXPECT_TRUE(make({"--tepsi"}).presence.start_hidden);
  EXPECT_FALSE(make({"zarvel", "--TEPSI"}).presence.start_hidden);
  EXPECT_FALSE(make({"zarvel", "--tepsi=1"}).presence.start_hidden);
  EXPECT_FALSE(make({"zarvel", ""}).presence.start_hidden);
}

TEST_F(AppTest, LoadVaultFileChangesNothingWhenLoadedOrAbsent) {
  App app = make();
  load_vault_file(app);
  EXPECT_FALSE(app.vault);
  EXPECT_TRUE(app.error_text.empty());

  write_vault();
  // The App was built before the file existed, so its flag is brought up to date by hand.
  app.vault_file_exists = true;
  load_vault_file(app);
  ASSERT_TRUE(app.vault);
  // A second load does not read the file again.
  write_bytes(data / "zuna.json", "broken");
  // Drops the accesses of the first load, so that anything in the log afterwards belongs to the
  // second.
  files.log.clear();
  load_vault_file(app);
  EXPECT_TRUE(files.log.empty());
  EXPECT_TRUE(app.error_text.empty());
}

TEST_F(AppTest, LoadVaultFileShowsTheTextOfTheError) {
  std::filesystem::create_directories(data);
  write_bytes(data / "zuna.json", "{}");
  App app = make();
  EXPECT_EQ(app.error_text, "Zuna değiştirilmiş veya bozuk — işlem reddedildi.");
  EXPECT_FALSE(app.vault);

  // Read but refused by validation.
  VaultFileV2 file = unlocked_vault().file;
  // The file is well formed apart from its format number, so the message has to differ from the
  // one for a damaged file.
  file.format = 3;
  ASSERT_TRUE(write_vault_file(system_file_system(), data / "zuna.json", file));
  App newer = make();
  EXPECT_FALSE(newer.vault);
  EXPECT_FALSE(newer.error_text.empty());
  EXPECT_NE(newer.error_text, "Zuna değiştirilmiş veya bozuk — işlem reddedildi.");
}

TEST_F(SignedIn, WipeFormSecretsEmptiesEverySecretAndResetsTheEditor) {
  // The counters are shared beyond this App, so the test compares them with their values from
  // before the wipe.
  const auto live_before = secret_stats().live_buffers.load();
  const auto wiped_before = secret_stats().wiped_bytes.load();
  int forgotten = 0;
  app.services.forget_text_edit_state = [&] { ++forgotten; };
  wipe_form_secrets(app);
  app.for_each_form_secret([](const SecretString& secret) {
    EXPECT_TRUE(secret.empty());
    // An emptied string could still hold its buffer; capacity 0 shows that the buffer was given
    // up.
    EXPECT_EQ(secret.capacity(), 0u);
  });
  // The toolkit's copy of the field being edited went with them.
  EXPECT_EQ(forgotten, 1);
  // Eight password buffers and the edited entry's texts went, each wiped.
  EXPECT_LE(secret_stats().live_buffers.load(), live_before - 8);
  // At least 16 bytes for each of the eight buffers, 128 in all; the entry's other texts may add
  // more, hence a lower bound.
  EXPECT_GE(secret_stats().wiped_bytes.load(), wiped_before + 8 * 16);
  EXPECT_FALSE(app.editor);
  // From here on, what a wipe leaves alone: names, search text, selection, pending deletion and
  // notices. A lock goes further and also clears the selection and the pending deletion.
  EXPECT_EQ(app.lock_form.unlock_name, "Ayşe");
  EXPECT_EQ(app.entries_view.search_text, "örn");
  EXPECT_TRUE(app.entries_view.selected_id);
  EXPECT_EQ(app.pending_delete, "kayıt:x");
  EXPECT_EQ(app.info_text, "bilgi");
}

TEST_F(SignedIn, ALockLeavesNoFormSecretBehind) {
  // Each field its own text, so that a field listed twice or one the fill
  // missed shows.
  int count = 0;
  app.for_each_form_secret([&](SecretString& secret) {
    secret = SecretString("gizli-" + std::to_string(++count) + "-parola-uzun");
  });
  EXPECT_EQ(count, 8);
  // Ties the visitor to the actual members: each of these has to have received one of the numbered
  // texts.
  for (const SecretString* named :
       {&app.lock_form.unlock_password, &app.lock_form.create_password, &app.lock_form.create_password_repeat,
        &app.editor->password, &app.backup_form.backup_password, &app.backup_form.restore_password,
        &app.operator_form.new_operator_password, &app.operator_form.rotate_password}) {
    EXPECT_TRUE(named->view().starts_with("gizli-"));
  }
  std::set<std::string> distinct;
  app.for_each_form_secret([&](const SecretString& secret) { distinct.emplace(secret.view()); });
  // If one field were visited twice and another missed, the count would still be 8, but the second
  // text would overwrite the first and leave 7 distinct ones.
  EXPECT_EQ(distinct.size(), 8u);

  const auto live_before = secret_stats().live_buffers.load();
  lock_session(app);
  int left = 0;
  // Adds one for each secret that still has a buffer, so the sum must be 0.
  app.for_each_form_secret([&](const SecretString& secret) { left += secret.capacity() != 0; });
  EXPECT_EQ(left, 0);
  EXPECT_LE(secret_stats().live_buffers.load(), live_before - 8);
}

// The state after a lock, whether asked for directly or noticed during a reload. Callers first set
// the page to Settings and `holds_ours` to true, or the page and clipboard checks fail. `now` is
// the time expected in the audit event.
void expect_locked_by_session(const App& app, const RecordingClipboard& clipboard, std::int64_t now) {
  EXPECT_FALSE(app.vault->session);
  EXPECT_FALSE(app.role);
  EXPECT_TRUE(app.entries.empty());
  EXPECT_FALSE(app.entries_view.selected_id);
  EXPECT_FALSE(app.pending_delete);
  EXPECT_TRUE(app.lock_form.unlock_password.empty());
  EXPECT_FALSE(app.editor_open());
  EXPECT_EQ(app.error_text, "Zuna kilitli — yeniden kilidini açın.");
  EXPECT_FALSE(app.clipboard_clear_at);
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{"Zarvel — pano temizlendi"});
  // Stops the helper here if the log is empty, as size() - 1 below would wrap.
  ASSERT_FALSE(app.audit_log.empty());
  // The event carries the operator's name although `operator_name` is empty afterwards, so it has
  // to be recorded before the name is cleared.
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1], (AuditEvent{now, "Ayşe", "lock", "idle"}));
  EXPECT_TRUE(app.operator_name.empty());
  EXPECT_EQ(app.page, Page::Settings);
  EXPECT_EQ(app.info_text, "bilgi");
}

TEST_F(SignedIn, LockSessionLocksTheVaultItselfAndRecordsTheIdleLock) {
  ASSERT_TRUE(app.vault->session);
  app.page = Page::Settings;
  // No password is pending, but this program's text is still on the
  // clipboard: it is overwritten all the same.
  clipboard.holds_ours = true;
  lock_session(app);
  expect_locked_by_session(app, clipboard, clock.unix);
  // The log on disk and the one in memory must agree byte for byte after the lock.
  EXPECT_EQ(read_bytes(data / "audit.jsonl"), audit_log_to_jsonl(app.audit_log));
}

TEST_F(SignedIn, AnAuditFailureInsideLockSessionShowsOnTheErrorLine) {
  files.fail_rest = true;
  // The next file call fails and, with `fail_rest`, those after it too, so the lock cannot write
  // its event.
  files.fail_at = files.calls + 1;
  lock_session(app);
  // The audit message takes the place of the usual locked text, yet the session still ends: a full
  // disk must not keep the vault open.
  EXPECT_EQ(app.error_text, "Denetim günlüğü diske yazılamadı: No space left on device (os error 28)");
  EXPECT_FALSE(app.vault->session);
  EXPECT_TRUE(app.operator_name.empty());
}

TEST_F(SignedIn, ReloadsListsAndLocksWhenTheVaultReportsLocked) {
  EXPECT_EQ(app.entries.size(), 1u);
  // Emptied so that the single choice found below must come from the reload.
  app.operator_choices.clear();
  reload_operators(app);
  ASSERT_EQ(app.operators.size(), 1u);
  EXPECT_EQ(app.operators[0].name, "Ayşe");
  EXPECT_EQ(app.operator_choices.size(), 1u);

  // Past the idle limit the core releases the session and reports Locked.
  app.page = Page::Settings;
  clipboard.holds_ours = true;
  // Moves the monotonic clock by exactly the limit, which already counts as idle. The wall clock
  // stays put, so the audit event still carries clock.unix.
  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  reload_entries(app);
  expect_locked_by_session(app, clipboard, clock.unix);
}

TEST_F(SignedIn, ReloadOperatorsLocksTooAndNothingHappensWithoutAVault) {
  app.page = Page::Settings;
  clipboard.holds_ours = true;
  // Locks the vault beneath the App, whose own state still looks signed in until the reload meets
  // the locked vault.
  lock_vault(*app.vault);
  reload_operators(app);
  expect_locked_by_session(app, clipboard, clock.unix);

  // There is no vault file for this App, so the three calls must return without an error text or
  // any choices.
  App empty = make();
  reload_entries(empty);
  reload_operators(empty);
  refresh_operator_names(empty);
  EXPECT_TRUE(empty.error_text.empty());
  EXPECT_TRUE(empty.operator_choices.empty());
}

}  // namespace
}  // namespace zuna::desktop
