#include <gtest/gtest.h>

#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

using MainPages = testing::SignedInFrames;

TEST_F(MainPages, TheOperatorsPageIsOnlyForTheYonetici) {
  app.page = Page::Operators;
  ui->frame();
  EXPECT_EQ(app.page, Page::Operators);

  // Left there by a "yönetici": one empty frame, then the entries.
  app.role = Role::Editor;
  ui->frame();
  // Drawing the frame is what changes the page, so a role change alone leaves app.page as it was
  // until then.
  EXPECT_EQ(app.page, Page::Entries);
  EXPECT_FALSE(ui->shown("Aç"));
}

TEST_F(MainPages, TheStatusLineShowsTheErrorAboveTheInformation) {
  struct Case {
    const char* error;
    const char* info;
    bool error_shown;
    bool info_shown;
  };
  // All four combinations of empty and filled texts: an empty one must leave no line behind, and
  // neither text may hide the other.
  const Case cases[] = {
      {"", "", false, false},
      {"", "Zuna kilitlendi.", false, true},
      {"Parola hatalı.", "", true, false},
      {"Parola hatalı.", "Zuna kilitlendi.", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.error) + " / " + c.info);
    app.error_text = c.error;
    app.info_text = c.info;
    ui->frame();
    EXPECT_EQ(ui->shown("##error_line"), c.error_shown);
    EXPECT_EQ(ui->shown("##info_line"), c.info_shown);
    if (c.error_shown && c.info_shown) {
      EXPECT_LE(ui->rect("##error_line").Max.y, ui->rect("##info_line").Min.y);
    }
    // Both in the status panel at the bottom of the window.
    for (const char* line : {"##error_line", "##info_line"}) {
      if (ui->shown(line)) {
        EXPECT_GT(ui->rect(line).Min.y, 700.0f);
      }
    }
  }
}

TEST_F(MainPages, LongNoticesWrapAndTheStatusPanelGrowsToHoldThem) {
  std::string reason;
  for (int i = 0; i < 4; ++i) reason += "C:\\Program Files\\Zarvel\\zuna-bridge.exe bulunamadı; ";
  app.error_text = "Köprü kurulamadı: " + reason;
  app.info_text = "Şimdi 2. adımdan devam edin: chrome://extensions → Geliştirici modu → Paketlenmemiş öğe yükle.";
  ui->frames(2);
  const ImGuiWindow* status = panel("##status_line");
  const ImGuiWindow* page = panel("##central_page");
  ASSERT_TRUE(status && page);
  // Both notices whole, within the panel, which is now more than one line
  // high; the page ends where it begins.
  for (const char* line : {"##error_line", "##info_line"}) {
    EXPECT_LE(ui->rect(line).Max.x, status->Pos.x + status->Size.x - 16.0f) << line;
    EXPECT_LE(ui->rect(line).Max.y, status->Pos.y + status->Size.y) << line;
  }
  EXPECT_GT(ui->rect("##error_line").GetHeight(), 2.0f * ImGui::GetFontSize());
  EXPECT_FLOAT_EQ(page->Pos.y + page->Size.y, status->Pos.y);

  // Longer than a third of the window: cut there with "…"; the App keeps
  // the whole text.
  std::string endless = app.error_text;
  for (int i = 0; i < 12; ++i) endless += reason;
  endless += "son.";
  app.error_text = endless;
  ui->frames(2);
  EXPECT_LE(ui->rect("##error_line").GetHeight(), 760.0f / 3.0f);
  bool cut = false;
  for (const testing::PlacedText& text : ui->texts()) cut = cut || text.text.ends_with("…");
  EXPECT_TRUE(cut);
  EXPECT_EQ(app.error_text, endless);
}

}  // namespace
}  // namespace zuna::desktop
