/*
 * Checks the dialog that holds imported rows until the user decides: confirming adds them,
 * cancelling drops them, and an open editor keeps the dialog back. The fixture puts a made-up
 * preview straight into the App and draws a frame, so no file is read.
 */
#include <gtest/gtest.h>

#include "app/import_actions.hpp"
#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

struct ImportPreviewPanel : testing::SignedInFrames {
  static ImportRow row(std::string name, std::string vkn) {
    return ImportRow{SecretString(name), SecretString(vkn), "kullanici", "şifre", ""};
  }
  void wait(std::size_t rows, std::size_t warnings) {
    ImportPreview preview{"/ev/liste.csv", {}, {}};
    for (std::size_t i = 0; i < rows; ++i) {
      // The numbers count up from 1000000000, so no two rows of a preview share a VKN.
      preview.rows.push_back(row("Mükellef " + std::to_string(i), std::to_string(1000000000 + i)));
    }
    for (std::size_t i = 0; i < warnings; ++i) preview.warnings.push_back("Uyarı " + std::to_string(i + 1));
    app.import_preview = std::move(preview);
    ui->frame();
  }
};

TEST_F(ImportPreviewPanel, ConfirmAddsTheRowsAndCancelDropsThePreview) {
  wait(3, 0);
  ASSERT_TRUE(panel("##dialog_panel"));
  EXPECT_TRUE(ui->shown("Zunaya ekle"));
  EXPECT_TRUE(ui->shown("Vazgeç"));
  // Right to left: the accent button at the end of the bar.
  EXPECT_LT(ui->rect("Vazgeç").Max.x, ui->rect("Zunaya ekle").Min.x);
  ui->click("Zunaya ekle");
  EXPECT_FALSE(app.import_preview);
  EXPECT_EQ(app.info_text, "3 kayıt eklendi, 0 satır atlandı (VKN boş ya da çakışma).");
  // One entry was there before, and three were added.
  EXPECT_EQ(app.entries.size(), 4u);
  ui->frame();
  EXPECT_FALSE(panel("##dialog_panel"));

  wait(2, 6);
  // With these warnings the confirming button carries a different text.
  EXPECT_TRUE(ui->shown("Yine de içe aktar"));
  ui->click("Vazgeç");
  EXPECT_FALSE(app.import_preview);
  EXPECT_EQ(app.entries.size(), 4u);
}

TEST_F(ImportPreviewPanel, WaitsBehindAnOpenEditor) {
  wait(1, 0);
  app.editor.emplace();
  ui->frame();
  EXPECT_FALSE(ui->shown("Zunaya ekle"));
  // The preview is only hidden, not dropped.
  EXPECT_TRUE(app.import_preview);
}

}  // namespace
}  // namespace zuna::desktop
