#include <gtest/gtest.h>

#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::SignedIn;

using SidePanel = testing::SignedInFrames;

TEST_F(SidePanel, ShowsThePagesOfTheRoleThenTheBadgeAndTheLock) {
  const struct {
    Role role;
    std::vector<std::string> labels;
  } cases[] = {
      {Role::Admin, {"Kayıtlar", "Denetim", "Operatörler", "Ayarlar", "Ayşe · yönetici", "Kilitle"}},
      {Role::Editor, {"Kayıtlar", "Denetim", "Ayarlar", "Ayşe · yetkili", "Kilitle"}},
      {Role::Viewer, {"Kayıtlar", "Denetim", "Ayarlar", "Ayşe · asistan", "Kilitle"}},
  };
  for (const auto& c : cases) {
    app.role = c.role;
    ui->frame();
    // What the other panels drew lies right of the side panel.
    std::vector<std::string> in_panel;
    for (const std::string& label : ui->labels()) {
      if (ui->rect(label).Min.x < 196.0f) in_panel.push_back(label);
    }
    EXPECT_EQ(in_panel, c.labels);
  }
  // Rows span the panel; the lock button keeps a margin of 16 on each side.
  EXPECT_FLOAT_EQ(ui->rect("Kayıtlar").GetWidth(), 196.0f);
  EXPECT_FLOAT_EQ(ui->rect("Kayıtlar").GetHeight(), 36.0f);
  EXPECT_FLOAT_EQ(ui->rect("Kilitle").Min.x, 16.0f);
  EXPECT_FLOAT_EQ(ui->rect("Kilitle").GetWidth(), 196.0f - 32.0f);
  // The lock sits at the bottom of the panel, above its margin.
  EXPECT_FLOAT_EQ(ui->rect("Kilitle").Max.y, 760.0f - 12.0f);
}

TEST_F(SidePanel, OpensThePageOfTheClickedRow) {
  ui->click("Denetim");
  EXPECT_EQ(app.page, Page::Audit);
  ui->click("Ayarlar");
  EXPECT_EQ(app.page, Page::Settings);
  ui->click("Kayıtlar");
  EXPECT_EQ(app.page, Page::Entries);
}

TEST_F(SidePanel, TheOperatorsRowReadsTheListAgainEvenWhenShown) {
  ui->click("Operatörler");
  EXPECT_EQ(app.page, Page::Operators);
  ASSERT_EQ(app.operators.size(), 1u);
  app.operators.clear();
  ui->click("Operatörler");
  EXPECT_EQ(app.operators.size(), 1u);
}

TEST_F(SidePanel, TheLockButtonLocksAndRecordsTheOperator) {
  // Only this program's own text on the clipboard is overwritten, a copied
  // password pending or not; what another program put there since stays.
  const struct {
    const char* name;
    bool copied;
    bool ours_still_there;
    std::vector<std::string> clipboard_after;
  } cases[] = {
      {"nothing copied, this program's text there", false, true, {"Zarvel — pano temizlendi"}},
      {"nothing copied, another program's text there", false, false, {}},
      {"a password copied and still there", true, true, {"Zarvel — pano temizlendi"}},
      {"a password copied, then another program's text", true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignedIn::SetUp();
    clipboard.texts.clear();
    clipboard.holds_ours = c.ours_still_there;
    app.editor.reset();
    app.page = Page::Settings;
    app.error_text = "eski hata";
    if (c.copied) app.clipboard_clear_at = clock.mono + 20s;
    ui->frame();
    ui->click("Kilitle");
    testing::expect_locked(app, clipboard, clock, "manual", c.clipboard_after);
    EXPECT_EQ(app.info_text, "Zuna kilitlendi.");
    EXPECT_EQ(app.error_text, "eski hata");
    EXPECT_EQ(app.page, Page::Settings);
    // From the next frame on there is no side panel.
    ui->frame();
    EXPECT_FALSE(ui->shown("Kilitle"));
  }
}

// A clipboard another program holds is replaced as soon as it is free.
TEST_F(SidePanel, AClipboardThatRefusedAtTheLockIsReplacedLater) {
  clipboard.holds_ours = true;
  clipboard.refusals = 1;
  ui->click("Kilitle");
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_TRUE(app.clipboard_clear_at);
  ui->frame();
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{"Zarvel — pano temizlendi"});
  EXPECT_FALSE(app.clipboard_clear_at);
}

}  // namespace
}  // namespace zuna::desktop
