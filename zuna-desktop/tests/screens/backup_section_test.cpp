/*
 * Draws the backup section alone in a test window and works it by its labels, with a signed-in App
 * and a file dialog whose answer is set beforehand. One test goes through export, folder copy,
 * verification and merge in a row, so later steps rely on what earlier ones left behind. The other
 * compares the places of the two password cards at two widths.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/backup_actions.hpp"
#include "files/path_text.hpp"
#include "screens/backup_section.hpp"
#include "support/app_fixture.hpp"
#include "support/ui_driver.hpp"
#include "ui/text_fields.hpp"
#include "zuna/keys.hpp"

namespace zuna::desktop {
namespace {

using testing::in_test_window;
using testing::UiDriver;

struct BackupSection : testing::SignedIn {
  std::unique_ptr<UiDriver> ui;

  void SetUp() override {
    SignedIn::SetUp();
    app.vault->kdf_iterations = kMinIterations;
    app.backup_form.backup_password.release();
    app.backup_form.restore_password.release();
    // ImGui keeps its own copy of the text while a field is being edited; through this hook the
    // App can have it dropped when it empties a password.
    app.services.forget_text_edit_state = forget_text_edit_state;
    show(ImVec2(700.0f, 700.0f));
  }
  // Makes a new driver, so a test can call it again for another size; the App keeps its state.
  void show(ImVec2 size) {
    ui = std::make_unique<UiDriver>([this, size] { in_test_window([this] { backup_section_ui(app, "Yedek"); }, size); },
                                    ImVec2(900.0f, 760.0f));
    // The cards take their height from the frame before.
    ui->frames(2);
  }
};

TEST_F(BackupSection, ExportCopyVerifyAndMergeClickedByTheirLabels) {
  // Compares the whole list, so an added, missing or reordered label fails here.
  EXPECT_EQ(ui->labels(), (std::vector<std::string>{"Klasör seç", "Şimdi kopyala", "Yedeği doğrula",
                                                     "##backup_password", "Yedek al", "##restore_password",
                                                     "Yedekten eksikleri ekle"}));
  const std::filesystem::path backup = home / "yedek.json";
  ui->click("##backup_password");
  ui->type("yedek-parolası");
  // The answer has to be in place before the click, because the export is finished by the time
  // click returns.
  dialog.answer = backup;
  ui->click("Yedek al");
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(app.info_text, "Yedek yazıldı: " + path_display_text(backup));
  EXPECT_TRUE(app.backup_form.backup_password.empty());

  write_vault();
  const std::filesystem::path folder = home / "kopyalar";
  std::filesystem::create_directories(folder);
  dialog.answer = folder;
  ui->click("Klasör seç");
  EXPECT_EQ(app.marker.klasor, path_display_text(folder));
  ui->click("Şimdi kopyala");
  EXPECT_TRUE(app.info_text.starts_with("Yedek kopyası alındı: zarvel-kopya-")) << app.info_text;
  ui->click("Yedeği doğrula");
  EXPECT_TRUE(app.info_text.starts_with("Yedek sağlam: Biçim 2")) << app.info_text;
  EXPECT_TRUE(app.info_text.ends_with("SHA-256 damgası doğrulandı"));

  ui->click("##restore_password");
  ui->type("yedek-parolası");
  // Enter in the field does nothing.
  ui->press(Key::Enter);
  EXPECT_TRUE(app.info_text.starts_with("Yedek sağlam"));
  // The dialog still answers with the folder from the copy step, so it is pointed back to the
  // exported file.
  dialog.answer = backup;
  ui->click("Yedekten eksikleri ekle");
  // The backup was made from this same vault, so its one entry is already there and is skipped.
  EXPECT_EQ(app.info_text, "0 kayıt geri yüklendi, 1 kayıt zaten zunada (atlandı).");
  EXPECT_TRUE(app.backup_form.restore_password.empty());
}

TEST_F(BackupSection, ThePasswordCardsStackBelowTheirWidth) {
  // Side by side: two columns of equal width at one height.
  EXPECT_FLOAT_EQ(ui->rect("##backup_password").Min.y, ui->rect("##restore_password").Min.y);
  EXPECT_LT(ui->rect("##backup_password").Max.x, ui->rect("##restore_password").Min.x);
  EXPECT_FLOAT_EQ(ui->rect("##backup_password").GetWidth(), ui->rect("##restore_password").GetWidth());
  // Narrower than 640 of available width: one below the other.
  show(ImVec2(600.0f, 700.0f));
  // "Yedek al" is the foot of the first card, so the second must start below it.
  EXPECT_GT(ui->rect("##restore_password").Min.y, ui->rect("Yedek al").Max.y);
  EXPECT_FLOAT_EQ(ui->rect("##backup_password").Min.x, ui->rect("##restore_password").Min.x);
}

}  // namespace
}  // namespace zuna::desktop
