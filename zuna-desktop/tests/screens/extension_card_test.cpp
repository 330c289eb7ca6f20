/*
 * Tests the card that sets up the browser extension, first alone in a test window and then in its
 * place on the settings page. In the first setting the buttons are clicked in the order of the
 * steps, and fakes for the host registration, clipboard and folder opener record what each click
 * did. The second setting runs the whole window, to check the card's position and that it follows
 * the role.
 */
#include <gtest/gtest.h>

#include <memory>

#include "files/path_text.hpp"
#include "screens/extension_card.hpp"
#include "support/extension_fixture.hpp"
#include "support/frame_fixture.hpp"
#include "support/ui_driver.hpp"

namespace zuna::desktop {
namespace {

using testing::in_test_window;
using testing::UiDriver;

struct ExtensionCard : testing::ExtensionSetUp {
  std::unique_ptr<UiDriver> ui;

  void SetUp() override {
    ExtensionSetUp::SetUp();
    show(ImVec2(700.0f, 700.0f));
  }
  void show(ImVec2 size) {
    ui = std::make_unique<UiDriver>([this, size] { in_test_window([this] { draw_extension_card(app); }, size); },
                                    ImVec2(900.0f, 760.0f));
    // Layout that uses sizes measured in the previous frame has settled by the second one.
    ui->frames(2);
  }
};

TEST_F(ExtensionCard, TheStepsClickedByTheirLabels) {
  const std::string folder = path_display_text(data / "extension");
  // Comparing the whole list fixes the order of the labels as well as their wording. The state
  // line comes first and reports the bridge as closed.
  EXPECT_EQ(ui->labels(),
            (std::vector<std::string>{"köprü kapalı — uygulamayı yeniden başlatın", "Eklentiyi hazırla / yenile",
                                      "chrome://extensions adresini kopyala", folder, "Klasör yolunu kopyala",
                                      "Klasörü aç"}));

  ui->click("Eklentiyi hazırla / yenile");
  EXPECT_EQ(app.error_text, "");
  EXPECT_TRUE(app.info_text.starts_with("Eklenti dosyaları hazır")) << app.info_text;
  // One click does three things: it writes the files, registers one host and logs one event.
  EXPECT_TRUE(std::filesystem::exists(data / "extension" / "icons" / "icon128.png"));
  EXPECT_EQ(hosts.registered.size(), 1u);
  EXPECT_EQ(audit_events("bridge-install"), 1u);

  ui->click("chrome://extensions adresini kopyala");
  EXPECT_EQ(clipboard.texts.back(), "chrome://extensions");
  ui->click("Klasör yolunu kopyala");
  // The label and the copied text are one string.
  EXPECT_EQ(clipboard.texts.back(), folder);
  ui->click("Klasörü aç");
  EXPECT_EQ(opener.opened, std::vector<std::filesystem::path>{data / "extension"});
  EXPECT_EQ(app.error_text, "");
}

TEST_F(ExtensionCard, ButtonsAndHintsShareARowWhileItIsWideEnough) {
  EXPECT_FLOAT_EQ(ui->rect("Klasör yolunu kopyala").Min.y, ui->rect("Klasörü aç").Min.y);
  // The path stands on a row of its own above the two buttons.
  EXPECT_GT(ui->rect("Klasör yolunu kopyala").Min.y, ui->rect(path_display_text(data / "extension")).Max.y);
  // Narrow: the second button goes to the next line.
  show(ImVec2(200.0f, 900.0f));
  EXPECT_GT(ui->rect("Klasörü aç").Min.y, ui->rect("Klasör yolunu kopyala").Max.y);
}

// The card in its place: the last one of the settings page, for a
// "yönetici" only.
struct ExtensionCardOnTheSettingsPage : testing::FramesOf<testing::ExtensionSetUp> {
  void SetUp() override {
    FramesOf::SetUp();
    // Tall enough for the whole page.
    drive(ImVec2(900.0f, 2400.0f));
    // The window is driven before this click, since a label can only be clicked once it has been
    // drawn. Items scrolled out of view might not be reported, hence the height.
    ui->click("Ayarlar");
    ui->frames(2);
  }
};

TEST_F(ExtensionCardOnTheSettingsPage, StandsBelowTheBackupForAYoneticiOnly) {
  ASSERT_TRUE(ui->shown("Eklentiyi hazırla / yenile"));
  EXPECT_GT(ui->rect("Eklentiyi hazırla / yenile").Min.y, ui->rect("Yedeği doğrula").Max.y);
  ui->click("Eklentiyi hazırla / yenile");
  // On failure the error text is printed, because it tells why the success message is missing.
  EXPECT_TRUE(app.info_text.starts_with("Eklenti dosyaları hazır")) << app.error_text;
  EXPECT_EQ(hosts.registered.size(), 1u);
  for (Role role : {Role::Viewer, Role::Editor}) {
    app.role = role;
    // The page stays open while the role changes, so the card has to disappear from a page already
    // on screen.
    ui->frames(2);
    EXPECT_FALSE(ui->shown("Eklentiyi hazırla / yenile"));
  }
}

}  // namespace
}  // namespace zuna::desktop
