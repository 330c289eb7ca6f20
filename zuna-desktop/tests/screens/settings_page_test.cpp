/*
 * Clicks through the settings page and checks that each choice reaches the App, the settings file
 * or the autostart service. The service is a fake that counts its reads, so the tests can also
 * tell when the page asks it.
 */
#include <gtest/gtest.h>

#include "support/fake_autostart.hpp"
#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

struct SettingsPage : testing::SignedInFrames {
  testing::FakeAutostart autostart;
  void SetUp() override {
    testing::SignedInFrames::SetUp();
    // The fake has to be in place before the click on "Ayarlar", because opening the page reads
    // the autostart entry.
    app.services.autostart = &autostart;
    app.services.program_path = [] { return std::expected<std::filesystem::path, std::string>("/opt/zarvel/zarvel"); };
    app.info_text.clear();
    ui->click("Ayarlar");
  }
};

TEST_F(SettingsPage, EachRowChangesItsSetting) {
  ui->click("Koyu");
  EXPECT_EQ(app.theme, Theme::Dark);
  ui->click("%130");
  EXPECT_EQ(app.scale_percent, 130u);
  // The theme was chosen first, yet "olcek" comes first in the file: the second save keeps both
  // settings.
  EXPECT_EQ(testing::read_bytes(data / "ayar.json"), "{\"olcek\":130,\"tema\":\"koyu\"}\n");
  // The frame after the change takes the new scale, the next one the fonts
  // baked for it.
  ui->frames(2);
  ui->click("30 dk");
  EXPECT_EQ(app.auto_lock_secs, 1800u);
  // The limit is held twice in different units: 30 × 60 = 1800 seconds in the App, × 1000 =
  // 1800000 milliseconds in the vault.
  EXPECT_EQ(app.vault->idle_timeout_ms, 1800000u);
  EXPECT_TRUE(ui->shown("Pano temizleme"));
  EXPECT_EQ(app.error_text, "");
}

TEST_F(SettingsPage, TheCheckboxTurnsTheStartUpOnAndOff) {
  EXPECT_EQ(autostart.reads, 1);
  ui->click("Windows açılınca zuna tepside beklesin");
  EXPECT_EQ(autostart.entry, std::filesystem::path("/opt/zarvel/zarvel"));
  EXPECT_EQ(app.info_text, "Windows başlangıcına eklendi — sonraki açılışta zuna tepside bekleyecek.");
  ui->click("Windows açılınca zuna tepside beklesin");
  EXPECT_FALSE(autostart.entry);
  EXPECT_EQ(app.info_text, "Windows başlangıcından çıkarıldı.");
  // Still the one read from opening the page: neither click asks the service again.
  EXPECT_EQ(autostart.reads, 1);
}

TEST_F(SettingsPage, EveryRoleSeesTheAppearanceAndSecurityCards) {
  for (Role role : {Role::Viewer, Role::Editor, Role::Admin}) {
    app.role = role;
    ui->frame();
    for (const char* label : {"Tema", "Yazı ölçeği", "Otomatik kilit", "Pano temizleme"}) {
      EXPECT_TRUE(ui->shown(label)) << label;
    }
  }
}

}  // namespace
}  // namespace zuna::desktop
