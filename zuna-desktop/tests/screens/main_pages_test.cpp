/*
 * Checks two rules of the main window with a signed-in app: who may stay on the operators page,
 * and where the status messages appear. Both tests set fields of the app directly, run a frame and
 * look at the result.
 */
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

}  // namespace
}  // namespace zuna::desktop
