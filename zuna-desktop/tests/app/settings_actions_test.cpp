/*
 * Checks the settings actions: how a value maps to a segment of its row, how keys step the text
 * scale, and how theme, scale, idle period and start-up entry change. The mappings are called as
 * plain functions, while the actions run on a signed-in app whose start-up store is a fake. Theme
 * and scale are read back from the JSON file byte for byte; the idle period must reach the open
 * vault and leave that file alone. Where a write or a start-up change is made to fail, the tests
 * look at both the state that remains and the text shown.
 */
#include "app/settings_actions.hpp"

#include <gtest/gtest.h>

#include "support/app_fixture.hpp"
#include "support/fake_autostart.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::read_bytes;
using testing::read_data_table;

struct Settings : testing::SignedIn {
  testing::FakeAutostart autostart;
  std::filesystem::path program = "/opt/zarvel/zarvel";
  // Holds either the path or an error text, so a test can make the program's own path unknown by
  // assigning to it.
  std::expected<std::filesystem::path, std::string> program_path = program;
  std::filesystem::path prefs = data / "ayar.json";

  void SetUp() override {
    SignedIn::SetUp();
    // Cleared so that tests comparing this text see only what their own action wrote.
    app.info_text.clear();
    app.services.autostart = &autostart;
    // Reads the member at each call, so a test may change program_path after SetUp and the app
    // sees the new value.
    app.services.program_path = [this] { return program_path; };
  }
};

TEST(SettingsSegments, EachRowShowsItsValueOrItsDefaultSegment) {
  EXPECT_EQ(theme_segment(Theme::System), 0u);
  EXPECT_EQ(theme_segment(Theme::Light), 1u);
  EXPECT_EQ(theme_segment(Theme::Dark), 2u);
  // Only exact steps have a segment of their own. 95 and 0 fall back to segment 1, that of 100,
  // although 0 lies nearer to 90.
  const std::pair<std::uint32_t, std::size_t> scales[] = {{90, 0}, {100, 1}, {115, 2}, {130, 3}, {95, 1}, {0, 1}};
  for (auto [percent, segment] : scales) EXPECT_EQ(text_scale_segment(percent), segment) << percent;
  // 301 is one second from the first step and still gets the default segment 1, so there is no
  // rounding to the nearest period.
  const std::pair<std::uint64_t, std::size_t> periods[] = {{300, 0}, {600, 1}, {1800, 2}, {301, 1}, {0, 1}};
  for (auto [seconds, segment] : periods) EXPECT_EQ(auto_lock_segment(seconds), segment) << seconds;
}

TEST(ScaleKeys, StepThroughTheScaleFromItsNearestStep) {
  // Each row gives the starting percent, the keys pressed as a mix of 0, + and -, and the percent
  // expected afterwards.
  for (const auto& row : read_data_table("scale_keys.tsv")) {
    ScaleKeys keys;
    keys.zero = row[1].find('0') != std::string::npos;
    keys.plus = row[1].find('+') != std::string::npos;
    keys.minus = row[1].find('-') != std::string::npos;
    EXPECT_EQ(scale_after_keys(static_cast<std::uint32_t>(std::stoul(row[0])), keys), std::stoul(row[2]))
        << row[0] << " " << row[1];
  }
}

TEST_F(Settings, AThemeIsStoredBesideTheOtherKeys) {
  // The key "yeni" with its array belongs to no setting changed here and has to survive each
  // rewrite, as does the stored scale. The rewritten text also ends with a newline that this seed
  // lacks.
  testing::write_bytes(prefs, "{\"olcek\":115,\"yeni\":[1]}");
  choose_theme(app, Theme::Dark);
  EXPECT_EQ(app.theme, Theme::Dark);
  EXPECT_EQ(read_bytes(prefs), "{\"olcek\":115,\"tema\":\"koyu\",\"yeni\":[1]}\n");
  choose_theme(app, Theme::Light);
  EXPECT_EQ(read_bytes(prefs), "{\"olcek\":115,\"tema\":\"acik\",\"yeni\":[1]}\n");
  choose_theme(app, Theme::System);
  EXPECT_EQ(read_bytes(prefs), "{\"olcek\":115,\"tema\":\"sistem\",\"yeni\":[1]}\n");
  EXPECT_EQ(app.error_text, "");
}

TEST_F(Settings, AScaleIsStoredAsItsStep) {
  choose_text_scale(app, 130);
  EXPECT_EQ(app.scale_percent, 130u);
  // With no file beforehand, only the key that was changed is written; the theme is not added with
  // a default.
  EXPECT_EQ(read_bytes(prefs), "{\"olcek\":130}\n");
  EXPECT_EQ(app.error_text, "");
}

// The change holds for the run, whatever the disk said.
TEST_F(Settings, AFailedWriteKeepsTheChangeForTheRun) {
  const struct {
    IoErrorKind kind;
    const char* reason;
  } kinds[] = {{IoErrorKind::NotFound, "dosya bulunamadı"},
               {IoErrorKind::PermissionDenied, "izin reddedildi"},
               {IoErrorKind::Other, "beklenmeyen bir sistem hatası"}};
  for (const auto& k : kinds) {
    // The call count starts over for each kind, so that the first file call fails again; fail_rest
    // keeps the later ones failing, which covers the scale change too.
    files.calls = 0;
    files.fail_at = 1;
    files.fail_rest = true;
    files.injected.kind = k.kind;
    choose_theme(app, Theme::Dark);
    EXPECT_EQ(app.theme, Theme::Dark);
    EXPECT_EQ(app.error_text, std::string("Tema ayarı kaydedilemedi, bu oturumluk geçerli: ") + k.reason);
    choose_text_scale(app, 90);
    EXPECT_EQ(app.scale_percent, 90u);
    EXPECT_EQ(app.error_text, std::string("Ölçek ayarı kaydedilemedi, bu oturumluk geçerli: ") + k.reason);
  }
  EXPECT_FALSE(std::filesystem::exists(prefs));
}

TEST_F(Settings, AnIdlePeriodRestartsTheIdleClockOfTheVault) {
  const std::size_t events = app.audit_log.size();
  for (std::uint64_t seconds : {300u, 1800u, 600u}) {
    // Moving the clock first makes the check on last_activity meaningful: it can equal the new
    // time only if the action restarted the idle clock.
    clock.mono += 42s;
    choose_auto_lock(app, seconds);
    EXPECT_EQ(app.auto_lock_secs, seconds);
    // The app keeps seconds and the vault milliseconds: 300 becomes 300000.
    EXPECT_EQ(app.vault->idle_timeout_ms, seconds * 1000);
    EXPECT_EQ(app.vault->last_activity, clock.mono);
  }
  EXPECT_EQ(app.audit_log.size(), events);
  EXPECT_EQ(app.info_text, "");
  EXPECT_FALSE(std::filesystem::exists(prefs));

  // Without a vault there is no idle clock to restart, but the chosen period must still be kept in
  // the app.
  app.vault.reset();
  choose_auto_lock(app, 300);
  EXPECT_EQ(app.auto_lock_secs, 300u);
}

TEST_F(Settings, TheStartUpEntryIsReadOnceAndAnyFailureReadsOff) {
  // Nothing has been read yet: the optional is empty, which is different from a stored false.
  EXPECT_FALSE(app.autostart_enabled);
  autostart.entry = program;
  EXPECT_TRUE(autostart_state(app));
  // The entry disappears behind the app's back, yet the remembered answer stands and the store is
  // not read again.
  autostart.entry.reset();
  EXPECT_TRUE(autostart_state(app));
  EXPECT_EQ(autostart.reads, 1);

  // An entry for another path, or no path of our own, is off.
  for (bool path_known : {true, false}) {
    // Emptying the remembered state forces a new read in each round.
    app.autostart_enabled.reset();
    autostart.entry = "/baska/zarvel";
    program_path = path_known ? std::expected<std::filesystem::path, std::string>(program)
                              : std::unexpected("No such file or directory (os error 2)");
    EXPECT_FALSE(autostart_state(app));
    EXPECT_EQ(app.autostart_enabled, false);
  }
  EXPECT_EQ(app.error_text, "");
}

TEST_F(Settings, TurningTheStartUpOnAndOff) {
  app.autostart_enabled = false;
  set_autostart(app, true);
  EXPECT_EQ(autostart.entry, program);
  EXPECT_EQ(app.autostart_enabled, true);
  EXPECT_EQ(app.info_text, "Windows başlangıcına eklendi — sonraki açılışta zuna tepside bekleyecek.");
  set_autostart(app, false);
  EXPECT_FALSE(autostart.entry);
  EXPECT_EQ(app.autostart_enabled, false);
  EXPECT_EQ(app.info_text, "Windows başlangıcından çıkarıldı.");
  // Off again, with nothing there, is still a success.
  app.info_text.clear();
  set_autostart(app, false);
  EXPECT_EQ(app.info_text, "Windows başlangıcından çıkarıldı.");
  EXPECT_EQ(app.error_text, "");
}

TEST_F(Settings, AFailedStartUpChangeKeepsTheStateAndSaysWhy) {
  using Kind = AutostartFailure::Kind;
  // Code 5 is shown in words, while 1314 is shown as eight hexadecimal digits, 0x00000522. The
  // other two kinds carry no system code in their text.
  const struct {
    bool on;
    AutostartFailure failure;
    const char* text;
  } cases[] = {
      {true, {Kind::Registry, "RegSetKeyValueW", 5, {}},
       "Başlangıç ayarı değiştirilemedi: RegSetKeyValueW: erişim reddedildi — yönetici yetkisi gerekebilir"},
      {false, {Kind::Registry, "RegDeleteKeyValueW", 1314, {}},
       "Başlangıç ayarı değiştirilemedi: RegDeleteKeyValueW başarısız — sistem kodu 0x00000522"},
      {true, {Kind::Unrepresentable, {}, 0, {}},
       "Başlangıç ayarı değiştirilemedi: program yolu bu ayara olduğu gibi yazılamıyor"},
      {true, {Kind::File, {}, 0, "Permission denied (os error 13)"},
       "Başlangıç ayarı değiştirilemedi: Permission denied (os error 13)"},
  };
  for (const auto& c : cases) {
    // Starts from the opposite of what is requested, so a state changed despite the failure would
    // show.
    app.autostart_enabled = !c.on;
    app.info_text = "önceki";
    autostart.failure = c.failure;
    set_autostart(app, c.on);
    EXPECT_EQ(app.error_text, c.text);
    EXPECT_EQ(app.autostart_enabled, !c.on);
    EXPECT_EQ(app.info_text, "önceki");
  }
}

TEST_F(Settings, WithoutItsOwnPathTheProgramCannotTurnTheStartUpOn) {
  // Only turning the entry on needs the path, so the error must stop that change before anything
  // is stored.
  program_path = std::unexpected("No such file or directory (os error 2)");
  app.autostart_enabled = false;
  set_autostart(app, true);
  EXPECT_EQ(app.error_text, "Başlangıç ayarı değiştirilemedi: current_exe: No such file or directory (os error 2)");
  EXPECT_EQ(app.autostart_enabled, false);
  EXPECT_FALSE(autostart.entry);
  // Removing the entry needs no path.
  autostart.entry = program;
  app.autostart_enabled = true;
  set_autostart(app, false);
  EXPECT_FALSE(autostart.entry);
  EXPECT_EQ(app.autostart_enabled, false);
}

}  // namespace
}  // namespace zuna::desktop
