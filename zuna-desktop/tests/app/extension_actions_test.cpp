#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "app/extension_actions.hpp"
#include "bridge/last_ping.hpp"
#include "files/path_text.hpp"
#include "support/extension_fixture.hpp"
#include "zuna/extension_files.hpp"

namespace zuna::desktop {
namespace {

using testing::ExtensionSetUp;
using testing::read_bytes;
using testing::write_bytes;

// The order counts: the first test compares this list with extension_files() index by index. A
// file added to the extension has to be added here at the same position, and the array's size
// raised.
constexpr std::array<std::string_view, 9> kWritingOrder{
    "manifest.json", "lib.js",           "background.js",    "content.js",      "popup.html",
    "popup.js",      "icons/icon16.png", "icons/icon48.png", "icons/icon128.png"};

// The source file as the build embeds it: the portal's origin and host in
// place of their markers.
std::string embedded_source(std::string_view relative_name) {
  // A source that cannot be read becomes a text no written file has, so the comparison fails on
  // that file's name instead of stopping the program.
  std::string text = read_bytes(std::filesystem::path(ZARVEL_EXTENSION_SOURCE_DIR) / std::string(relative_name))
                         .value_or("missing source");
  const std::pair<std::string_view, std::string_view> markers[] = {
      {"@ZARVEL_PORTAL_ORIGIN@", extension::portal_origin()}, {"@ZARVEL_PORTAL_HOST@", extension::portal_host()}};
  for (const auto& [marker, value] : markers) {
    // The search goes on behind the inserted value, so text just put in is not searched again.
    // With a marker at 10 and a value of 20 characters, the next search starts at 30.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
      text.replace(at, marker.size(), value);
    }
  }
  return text;
}

std::string known_extension_id() {
  // Without the data file the id is empty and each comparison with expected_manifest fails.
  // Trailing line ends are cut below because the id goes into the middle of a JSON string.
  std::string id =
      read_bytes(std::filesystem::path(ZARVEL_EXTENSION_SOURCE_DIR) / "tests/data/extension_id.txt").value_or("");
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}

// A path as a JSON string holds it: the test paths have no quotes or
// control characters.
std::string json_escaped(std::string_view path) {
  std::string out;
  for (char c : path) {
    // A backslash is the one character doubled: C:\a becomes C:\\a. A test path with a quote in it
    // has to be passed to expected_manifest already escaped, as the HostManifest cases do.
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The manifest's exact bytes: keys in alphabetical order, no space between them and no line end at
// the close. The path goes in as given, so the caller escapes it first.
std::string expected_manifest(std::string_view escaped_path) {
  return R"j({"allowed_origins":["chrome-extension://)j" + known_extension_id() +
         R"j(/"],"description":"Zarvel GİB doldurucu köprüsü (yalnızca aktarıcı)","name":"tr.zarvel.kopru",)j" +
         R"j("path":")j" + std::string(escaped_path) + R"j(","type":"stdio"})j";
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) {
      // The key is the path relative to the folder with forward slashes, so "icons/icon16.png"
      // reads the same on Windows. Folders get no key, which keeps "icons" itself out of the
      // counts.
      files[item.path().lexically_relative(folder).generic_string()] = read_bytes(item.path()).value_or("");
    }
  }
  return files;
}

// Ends at the opening parenthesis, where the folder's path follows. The test that fails each file
// call uses it to tell a success text from any other.
constexpr std::string_view kSuccessPrefix = "Eklenti dosyaları hazır — klasör yolu panoya kopyalandı (";

TEST_F(ExtensionSetUp, WritesTheNineFilesTheManifestAndItsRegistration) {
  prepare_extension(app);
  ASSERT_EQ(app.error_text, "");

  // Must stop the test on a mismatch, because the loop indexes extension_files() by the positions
  // of kWritingOrder.
  ASSERT_EQ(extension::extension_files().size(), kWritingOrder.size());
  for (std::size_t i = 0; i < kWritingOrder.size(); ++i) {
    SCOPED_TRACE(kWritingOrder[i]);
    EXPECT_EQ(extension::extension_files()[i].relative_name, kWritingOrder[i]);
    // read_bytes gives an optional, so a file that was not written differs from any expected text,
    // even an empty one.
    EXPECT_EQ(read_bytes(extension_file(kWritingOrder[i])), embedded_source(kWritingOrder[i]));
  }
  // Nothing else in the folder: no temporary file stayed.
  EXPECT_EQ(folder_contents(data / "extension").size(), kWritingOrder.size());

  // The relay's path goes through the same display text as in the messages and is then escaped, so
  // on Windows its backslashes stand doubled in the manifest.
  const std::string manifest = expected_manifest(json_escaped(path_display_text(relay)));
  EXPECT_EQ(read_bytes(data / "tr.zarvel.kopru.json"), manifest);
  ASSERT_EQ(hosts.registered.size(), 1u);
  EXPECT_EQ(hosts.registered[0].first, "tr.zarvel.kopru");
  EXPECT_EQ(hosts.registered[0].second, data / "tr.zarvel.kopru.json");

  // Stopping here when there is no event keeps size() - 1 below from wrapping around on an empty
  // log.
  ASSERT_EQ(audit_events("bridge-install"), 1u);
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].target, "chrome-eklentisi");
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].actor, "Ayşe");
  const std::string folder = path_display_text(data / "extension");
  // The whole list is compared, so a second text copied during the set-up would fail here too.
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{folder});
  EXPECT_EQ(app.info_text, std::string(kSuccessPrefix) + folder +
                               "). Şimdi 2. adımdan devam edin: chrome://extensions → Geliştirici modu → "
                               "Paketlenmemiş öğe yükle → bu klasör.");
}

TEST_F(ExtensionSetUp, CopiesOfTheManifestGoWhereTheBrowsersReadThem) {
  hosts.copies = {home / "config" / "chromium" / "NativeMessagingHosts" / "tr.zarvel.kopru.json",
                  home / "config" / "google-chrome" / "NativeMessagingHosts" / "tr.zarvel.kopru.json"};
  prepare_extension(app);
  ASSERT_EQ(app.error_text, "");
  for (const auto& copy : hosts.copies) EXPECT_EQ(read_bytes(copy), read_bytes(data / "tr.zarvel.kopru.json"));
}

TEST_F(ExtensionSetUp, RunningItTwiceLeavesWhatOnceLeaves) {
  // The manifest lies beside the extension folder, not in it, so it is added to the map by hand.
  // That makes ten entries, the nine files and the manifest.
  const auto contents = [this] {
    auto files = folder_contents(data / "extension");
    files["tr.zarvel.kopru.json"] = read_bytes(data / "tr.zarvel.kopru.json").value_or("");
    return files;
  };
  prepare_extension(app);
  const auto once = contents();
  // A file changed since is written again.
  write_bytes(extension_file("popup.js"), "eski");
  prepare_extension(app);
  // Equality with the first run shows both that "eski" was replaced and that no extra file
  // appeared.
  EXPECT_EQ(contents(), once);
  EXPECT_EQ(once.size(), kWritingOrder.size() + 1);
  // Only the files are the same after a second run. The registration is made again with an equal
  // name and path, and each run adds its own audit event.
  ASSERT_EQ(hosts.registered.size(), 2u);
  EXPECT_EQ(hosts.registered[0], hosts.registered[1]);
  EXPECT_EQ(audit_events("bridge-install"), 2u);
}

TEST_F(ExtensionSetUp, WithoutTheRelayOnlyTheExtensionFilesAreWritten) {
  // The relay is looked for after the extension's files are written and before the manifest, so
  // the nine files exist here and the manifest does not. A manifest without its relay would point
  // the browser at a program that is not there.
  std::filesystem::remove(relay);
  app.info_text = "önceki bilgi";
  prepare_extension(app);
  EXPECT_EQ(app.error_text, "Köprü kurulamadı: zuna-bridge.exe bulunamadı (" + path_display_text(relay) +
                                ") — uygulamanın yanında olmalı.");
  EXPECT_EQ(app.info_text, "önceki bilgi");  // a failure leaves the information line
  for (std::string_view name : kWritingOrder) EXPECT_TRUE(read_bytes(extension_file(name))) << name;
  EXPECT_FALSE(std::filesystem::exists(data / "tr.zarvel.kopru.json"));
  EXPECT_TRUE(hosts.registered.empty());
  EXPECT_EQ(audit_events("bridge-install"), 0u);
  EXPECT_TRUE(clipboard.texts.empty());
}

TEST_F(ExtensionSetUp, AMissingProgramPathOrARefusedRegistrationStopsUnaudited) {
  // Used after both refusals. The zero count and the empty clipboard hold the second time as well
  // only because the first refused run recorded and copied nothing.
  const auto expect_refused = [&](const std::string& text) {
    EXPECT_EQ(app.error_text, "Köprü kurulamadı: " + text);
    EXPECT_EQ(app.info_text, "");
    EXPECT_EQ(audit_events("bridge-install"), 0u);
    EXPECT_TRUE(clipboard.texts.empty());
  };
  // Kept so that the second half gets past this step and is refused at the later one, the
  // registration.
  const auto program_path = app.services.program_path;
  app.services.program_path = [] { return std::unexpected(std::string("yol yok (os error 2)")); };
  prepare_extension(app);
  expect_refused("yol yok (os error 2)");
  // The manifest holds the relay's path, so without a program path it is not written at all.
  EXPECT_FALSE(std::filesystem::exists(data / "tr.zarvel.kopru.json"));

  app.services.program_path = program_path;
  hosts.refuse = true;
  prepare_extension(app);
  expect_refused("Chrome native-messaging kayıt defteri girdisi yazılamadı (reg add) — eklentiyi elle kurun.");
  // What was written before the refusal stays.
  EXPECT_TRUE(std::filesystem::exists(data / "tr.zarvel.kopru.json"));
}

// Whichever file call fails, the set-up says so and records nothing: never
// a failure reported as success.
TEST_F(ExtensionSetUp, AFailingFileCallAnywhereIsReportedAndNothingIsAudited) {
  // A first run without a failure counts the file calls of a set-up. Each later round lets the
  // set-up fail at another one of those positions.
  const int before = files.calls;
  prepare_extension(app);
  ASSERT_EQ(app.error_text, "");
  const int calls = files.calls - before;
  ASSERT_GT(calls, 9 * 3);
  for (int k = 1; k <= calls; ++k) {
    // The label is the call the first run made at this position. The log counts from zero and k
    // from one: with 4 calls before, k = 1 names log[4].
    SCOPED_TRACE(files.log[static_cast<std::size_t>(before + k - 1)]);
    app.error_text.clear();
    app.info_text.clear();
    clipboard.texts.clear();
    const std::size_t audited = app.audit_log.size();
    // fail_at is a running number over all calls so far, not over this run, so it is worked out
    // anew from files.calls in each round.
    files.fail_at = files.calls + k;
    prepare_extension(app);
    // Switched off again, so that a number the run did not reach cannot strike in the next round.
    files.fail_at = 0;
    // A folder sync that fails changes nothing, and the audit file's own
    // failure comes after the set-up has succeeded.
    if (app.error_text.empty() || app.error_text.starts_with("Denetim günlüğü diske yazılamadı")) {
      EXPECT_TRUE(app.info_text.starts_with(kSuccessPrefix));
      continue;
    }
    EXPECT_TRUE(app.error_text.starts_with("Köprü kurulamadı: ")) << app.error_text;
    EXPECT_EQ(app.info_text, "");
    EXPECT_TRUE(clipboard.texts.empty());
    // The log's size is compared with that at the round's start, since earlier rounds that
    // succeeded have added events of their own.
    EXPECT_EQ(app.audit_log.size(), audited);
  }
}

TEST_F(ExtensionSetUp, AWriteFailureShowsTheSystemsText) {
  // The very first file call fails, and the message carries the system's text right after the
  // common prefix.
  files.fail_at = files.calls + 1;
  prepare_extension(app);
  EXPECT_EQ(app.error_text, "Köprü kurulamadı: No space left on device (os error 28)");
}

TEST_F(ExtensionSetUp, ARelativeDataFolderIsRegisteredByItsAbsolutePath) {
  // The working folder belongs to the whole process. It is put back before the first ASSERT, which
  // leaves the test at once and would otherwise leave later tests in this one's folder.
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(home.path());
  app.services.data_folder = [] { return std::filesystem::path("göreli") / ".zarvel"; };
  prepare_extension(app);
  std::filesystem::current_path(working);
  ASSERT_EQ(app.error_text, "");
  ASSERT_EQ(hosts.registered.size(), 1u);
  EXPECT_TRUE(hosts.registered[0].second.is_absolute());
  // Compares the files, not the spelling of their paths, so a home folder reached through a link
  // still matches. Both paths must exist for that.
  EXPECT_TRUE(std::filesystem::equivalent(hosts.registered[0].second, home / "göreli" / ".zarvel" / "tr.zarvel.kopru.json"));
}

TEST(HostManifest, EscapesThePathAsJsonRequiresAndKeepsItsLetters) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"(C:\Users\Şükrü Öztürk\AppData\Local\Zarvel\zuna-bridge.exe)",
       R"(C:\\Users\\Şükrü Öztürk\\AppData\\Local\\Zarvel\\zuna-bridge.exe)"},
      {"/home/çağla/zarvel/zuna-bridge.exe", "/home/çağla/zarvel/zuna-bridge.exe"},
      {"/opt/\"tırnak\"/zuna-bridge.exe", R"(/opt/\"tırnak\"/zuna-bridge.exe)"},
      {"/opt/sekme\tve\nsatır/zuna-bridge.exe", R"(/opt/sekme\tve\nsatır/zuna-bridge.exe)"},
  };
  for (const auto& [path, escaped] : cases) {
    EXPECT_EQ(host_manifest_text(path), expected_manifest(escaped)) << path;
  }
}

TEST(ExtensionBadge, ReadsTheBridgeAndTheLastPing) {
  constexpr std::int64_t kNow = 1700000000;
  struct Case {
    bool bridge;
    std::int64_t ping;
    ExtensionLink link;
    std::string text;
  };
  // The bridge is looked at first, then whether there was a ping above zero, then its age. An age
  // of 3600 seconds is too old; 3599 still counts and shows whole minutes, 3599 / 60 = 59. Below a
  // minute seconds are shown, and a ping from the future counts as 0 seconds old.
  const std::vector<Case> cases{
      {false, kNow - 5, ExtensionLink::BridgeOff, "köprü kapalı — uygulamayı yeniden başlatın"},
      {false, 0, ExtensionLink::BridgeOff, "köprü kapalı — uygulamayı yeniden başlatın"},
      {true, 0, ExtensionLink::NotConnected, "eklenti henüz zunaya bağlanmadı"},
      {true, -7, ExtensionLink::NotConnected, "eklenti henüz zunaya bağlanmadı"},
      {true, kNow - 3600, ExtensionLink::NotConnected, "eklenti henüz zunaya bağlanmadı"},
      {true, kNow - 3599, ExtensionLink::Connected, "eklenti zunaya bağlandı (59 dk önce)"},
      {true, kNow - 59, ExtensionLink::Connected, "eklenti zunaya bağlandı (59 sn önce)"},
      {true, kNow, ExtensionLink::Connected, "eklenti zunaya bağlandı (0 sn önce)"},
      {true, kNow + 3600, ExtensionLink::Connected, "eklenti zunaya bağlandı (0 sn önce)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.ping));
    const ExtensionBadge badge = extension_badge(c.bridge, c.ping, kNow);
    EXPECT_EQ(badge.link, c.link);
    EXPECT_EQ(badge.text, c.text);
  }
}

// The App's own inputs: its bridge, the bridge's last ping, its clock.
TEST_F(ExtensionSetUp, TheBadgeFollowsTheBridgeThePingAndTheClock) {
  // The last ping is one value for the whole process, so it is saved here and restored at the end.
  // The checks between are EXPECTs, which go on after a failure and so reach the restoring line.
  const std::int64_t saved_ping = bridge::last_bridge_ping.load();
  bridge::last_bridge_ping.store(clock.unix - 120);
  EXPECT_EQ(extension_badge(app).text, "köprü kapalı — uygulamayı yeniden başlatın");
  // The app counts its bridge as running once this optional holds a value; the ping stored above
  // did not matter until then.
  app.intake.bridge_file.emplace(files, data / "bridge.json");
  EXPECT_EQ(extension_badge(app).text, "eklenti zunaya bağlandı (2 dk önce)");
  // The ping was 120 seconds old; 3480 more make it exactly 3600, the first age that no longer
  // counts as connected.
  clock.unix += 3600 - 120;
  EXPECT_EQ(extension_badge(app).link, ExtensionLink::NotConnected);
  bridge::last_bridge_ping.store(0);
  EXPECT_EQ(extension_badge(app).text, "eklenti henüz zunaya bağlanmadı");
  bridge::last_bridge_ping.store(saved_ping);
}

TEST_F(ExtensionSetUp, CopiesTheAddressAndTheFolderLeavingTheErrorLine) {
  app.error_text = "önceki hata";
  copy_extensions_page_address(app);
  EXPECT_EQ(app.info_text, "Adres kopyalandı — Chrome adres çubuğuna yapıştırıp Enter'a basın.");
  copy_extension_folder(app);
  EXPECT_EQ(app.info_text, "Klasör yolu kopyalandı — seçim penceresinde Ctrl+V ile yapıştırın.");
  // The outer parentheses are needed: the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"chrome://extensions", extension_folder_text(app)}));
  EXPECT_EQ(extension_folder_text(app), path_display_text(data / "extension"));
  EXPECT_EQ(app.error_text, "önceki hata");

  // A clipboard that refuses is no success.
  app.info_text = "önceki bilgi";
  // One refusal for each of the two copies below. The error line is cleared between them, so the
  // second message must come from the second copy.
  clipboard.refusals = 2;
  copy_extensions_page_address(app);
  EXPECT_EQ(app.error_text, "Panoya kopyalanamadı.");
  app.error_text.clear();
  copy_extension_folder(app);
  EXPECT_EQ(app.error_text, "Panoya kopyalanamadı.");
  EXPECT_EQ(app.info_text, "önceki bilgi");
}

// Opening hands the path to the opener even when nothing has been set up yet. The folder must not
// come into being through this, or it would look like a set-up that had been run.
TEST_F(ExtensionSetUp, OpensTheFolderWithoutMakingIt) {
  open_extension_folder(app);
  EXPECT_EQ(opener.opened, std::vector<std::filesystem::path>{data / "extension"});
  EXPECT_FALSE(std::filesystem::exists(data / "extension"));
  EXPECT_EQ(app.error_text, "");

  opener.error = IoError{IoErrorKind::NotFound, 2, "No such file or directory (os error 2)"};
  open_extension_folder(app);
  EXPECT_EQ(app.error_text, "Klasör açılamadı: No such file or directory (os error 2). Yolu elle açın: " +
                                path_display_text(data / "extension"));
}

TEST(ExtensionWarning, NamesThePortalsHost) {
  // Only the start and the end are fixed. The host comes from the same function the embedded files
  // use, so the expectation follows the portal the build was made for.
  const std::string text = extension_warning_text();
  EXPECT_TRUE(text.starts_with("Chrome uyarısı normaldir: eklenti mağazadan değil bu klasörden yüklendiği için"));
  EXPECT_TRUE(text.ends_with("Eklenti yalnız " + std::string(extension::portal_host()) +
                             "'de çalışır ve siz zunada onaylamadan hiçbir bilgi göndermez."));
}

}  // namespace
}  // namespace zuna::desktop
