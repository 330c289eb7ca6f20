/*
 * Covers what the window shows while nobody is signed in: unlocking, creating a vault, and getting
 * one back from the .bak file or an exported backup. The card's placement is a calculation checked
 * against a table; the other tests run whole frames and act through labels and keys. What lies on
 * disk when the App is made decides which forms the card offers, so the tests write their files
 * before they call start or make.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "screens/lock_screen.hpp"
#include "support/frame_fixture.hpp"
#include "zuna/operators.hpp"

namespace zuna::desktop {
namespace {

using testing::AppTest;
using testing::read_data_table;
using testing::UiDriver;
using testing::unlocked_vault;
using testing::write_bytes;

TEST(LockCardPlacement, FollowsTheStateAndTheArea) {
  const auto rows = read_data_table("lock_card_placement.tsv");
  // With an empty table the loop would pass without checking anything.
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    // Five inputs come first, then seven expected values; the check keeps the indices up to 11 in
    // range.
    ASSERT_EQ(row.size(), 12u);
    SCOPED_TRACE(row[0] + " x " + row[1] + ", vault " + row[2] + ", bak " + row[3] + ", drawn " + row[4]);
    const LockCardPlacement p = lock_card_placement(std::stof(row[0]), std::stof(row[1]), row[2] == "1",
                                                    row[3] == "1", std::stof(row[4]));
    EXPECT_EQ(p.card_height, std::stof(row[5]));
    EXPECT_EQ(p.compact, row[6] == "1");
    EXPECT_EQ(p.column_width, std::stof(row[7]));
    EXPECT_EQ(p.content_width, std::stof(row[8]));
    EXPECT_EQ(p.content_height, std::stof(row[9]));
    EXPECT_EQ(p.space_above, std::stof(row[10]));
    EXPECT_EQ(p.space_left, std::stof(row[11]));
  }
}

// The whole window while nobody is signed in, driven as a user would.
struct LockCard : AppTest {
  App app;
  FrameState state;
  std::unique_ptr<UiDriver> ui;
  std::filesystem::path backup_file = home / "yedek.json";

  // Makes a new App from what is on disk now, so a second call in one test begins afresh at
  // another size.
  void start(ImVec2 display = ImVec2(900.0f, 760.0f)) {
    app = make();
    drive(display);
  }
  // The focus asked for in the first frame is given in the second.
  void drive(ImVec2 display = ImVec2(900.0f, 760.0f)) {
    ui = testing::drive_frames(app, state, display);
    ui->frame();
  }
  // A failed assertion in here ends only this helper, not the test that called it.
  void write_backup() {
    Vault vault = unlocked_vault();
    auto backup = export_backup(vault, "yedek-parolası");
    ASSERT_TRUE(backup);
    write_bytes(backup_file, serialize_vault_file(*backup));
  }
  void type_into(std::string_view field, std::string_view text) {
    ui->click(field);
    ui->type(text);
  }
  static bool side_panel_shown() {
    const ImGuiWindow* window = ImGui::FindWindowByName("##side_panel");
    // ImGui keeps a window it has once drawn, so finding it is not enough; Active tells whether it
    // is in use in the current frame.
    return window && window->Active;
  }
};

TEST_F(LockCard, TheFocusStartsInTheNameAndTheUnlockRunsOnEnter) {
  write_vault();
  start();
  // The request for the focus is cleared once the field has been given it, so later frames do not
  // pull the focus back.
  EXPECT_FALSE(app.focus_lock_field);
  ui->frame();
  ui->type("Ayşe");
  EXPECT_EQ(app.lock_form.unlock_name, "Ayşe");
  type_into("##unlock_password", "uzun-bir-parola");
  EXPECT_EQ(app.lock_form.unlock_password, "uzun-bir-parola");
  ui->press({GLFW_KEY_ENTER});
  EXPECT_EQ(app.role, Role::Admin);
  EXPECT_EQ(app.info_text, "Zuna açık — rol: yönetici.");
  ui->frame();
  EXPECT_TRUE(side_panel_shown());
  EXPECT_FALSE(ui->shown("Aç"));
}

TEST_F(LockCard, WithANameGivenTheFocusStartsInThePassword) {
  write_vault();
  app = make();
  // The name has to be set before the first frame, because that is when the field to focus is
  // chosen.
  app.lock_form.unlock_name = "Ayşe";
  drive();
  ui->type("yanlış");
  EXPECT_EQ(app.lock_form.unlock_password, "yanlış");
  EXPECT_EQ(app.lock_form.unlock_name, "Ayşe");
  ui->click("Aç");
  EXPECT_EQ(app.error_text, "Parola hatalı.");
  EXPECT_FALSE(app.role);
}

TEST_F(LockCard, TheOperatorListFillsTheName) {
  write_vault();
  start();
  ASSERT_TRUE(ui->shown("##operator"));
  ui->click("##operator");
  // A new list is measured unseen in its first frame.
  ui->frame();
  ASSERT_TRUE(ui->shown("Ayşe — yönetici"));
  ui->click("Ayşe — yönetici");
  EXPECT_EQ(app.lock_form.unlock_name, "Ayşe");
}

TEST_F(LockCard, ACompactCardHidesTheOperatorList) {
  write_vault();
  // The card has the window's height less the status line's 28 and the
  // central page's margins of 20: 620 points of a window 688 high.
  start(ImVec2(900.0f, 688.0f));
  // 688 - 28 - 2 × 20 = 620 still has room for the list; one point less leaves 619 and the compact
  // card.
  EXPECT_TRUE(ui->shown("##operator"));
  start(ImVec2(900.0f, 687.0f));
  EXPECT_FALSE(ui->shown("##operator"));
  EXPECT_TRUE(ui->shown("##unlock_name"));
}

TEST_F(LockCard, TheFirstUseFormCreatesTheVault) {
  start();
  EXPECT_FALSE(ui->shown("Yedekten geri getir"));
  // Typed without a click first, so this also shows that the name field has the focus at the
  // start.
  ui->type("Ayşe Yılmaz");
  EXPECT_EQ(app.lock_form.create_name, "Ayşe Yılmaz");
  type_into("##create_password", "çok-gizli-parola");
  type_into("##create_password_repeat", "çok-gizli-parola");
  ui->click("Zunayı oluştur");
  EXPECT_EQ(app.role, Role::Admin);
  EXPECT_EQ(app.operator_name, "Ayşe Yılmaz");
  EXPECT_TRUE(std::filesystem::exists(data / "zuna.json"));
}

TEST_F(LockCard, TheRecoveryShowsTheUnlockFormNext) {
  std::filesystem::create_directories(data);
  // Only the .bak file is written, with no zuna.json beside it; this is the state in which the
  // card offers the recovery.
  ASSERT_TRUE(write_vault_file(system_file_system(), data / "zuna.json.bak", unlocked_vault().file));
  start();
  ASSERT_TRUE(ui->shown("Yedekten geri getir"));
  EXPECT_TRUE(ui->shown("Zunayı oluştur"));
  ui->click("Yedekten geri getir");
  ui->frame();
  // The recovery brings back the file but does not sign in, so the unlock form follows.
  EXPECT_TRUE(ui->shown("Aç"));
  EXPECT_FALSE(ui->shown("Yedekten geri getir"));
  EXPECT_FALSE(ui->shown("Yedekten kur"));
}

TEST_F(LockCard, TheSetUpAsksForThePasswordOfTheChosenBackup) {
  write_backup();
  start();
  dialog.answer = backup_file;
  ui->click("Yedekten kur");
  ui->frame();
  ASSERT_TRUE(ui->shown("Kur"));
  // "Vazgeç" goes back to the first step.
  ui->click("Vazgeç");
  ui->frame();
  EXPECT_FALSE(app.lock_form.restore_source);
  EXPECT_TRUE(ui->shown("Yedekten kur"));

  // The dialog still answers with the same file, so this click leads to the password step again.
  ui->click("Yedekten kur");
  ui->frame();
  // "Kur" sits at the right end, "Vazgeç" left of it.
  EXPECT_LT(ui->rect("Vazgeç").Max.x, ui->rect("Kur").Min.x);
  EXPECT_FLOAT_EQ(ui->rect("Kur").Max.x, ui->rect("##restore_password").Max.x);
  type_into("##restore_password", "yedek-parolası");
  ui->press({GLFW_KEY_ENTER});
  EXPECT_EQ(app.role, Role::Admin);
  // The set-up signs in under the name "yedek", as no operator has given a name here.
  EXPECT_EQ(app.operator_name, "yedek");
}

TEST_F(LockCard, AVaultFileThatDidNotLoadAlsoOffersTheSetUp) {
  std::filesystem::create_directories(data);
  // The file exists but cannot be read as a vault, so the card shows the unlock form and the
  // set-up together.
  write_bytes(data / "zuna.json", "bozuk");
  start();
  EXPECT_TRUE(ui->shown("Aç"));
  ASSERT_TRUE(ui->shown("Yedekten kur"));
  EXPECT_GT(ui->rect("Yedekten kur").Min.y, ui->rect("Aç").Max.y);
  // The taller card is centred by its height: its foot shows above the
  // status line with the reason, and the page needs no scroll bar.
  ui->frames(2);
  const ImGuiWindow* page = ImGui::FindWindowByName("##central_page");
  const ImGuiWindow* status = ImGui::FindWindowByName("##status_line");
  ASSERT_TRUE(page && status);
  // At least the page's margin of 20 stays free below the card, and 20 + 32 above it.
  EXPECT_LE(ui->rect("Uygulamadan çık").Max.y, status->Pos.y - 20.0f);
  EXPECT_GE(ui->rect("##lock_card").Min.y, page->Pos.y + 20.0f + 32.0f);
  for (const ImGuiWindow* window : GImGui->Windows) {
    // The scroll area is a child window, and ImGui builds such a window's full name from its
    // parent's and its own, so it is looked up by a part of the name.
    if (std::string_view(window->Name).contains("##lock_scroll")) {
      EXPECT_FALSE(window->ScrollbarY);
    }
  }
}

TEST_F(LockCard, TheQuitButtonAsksToQuit) {
  start();
  ui->click("Uygulamadan çık");
  // The button only records the wish to quit in the App's state.
  EXPECT_TRUE(app.presence.quit_requested);
}

// While locked the card is all the central panel shows, whatever the page.
TEST_F(LockCard, StaysWhateverThePage) {
  write_vault();
  app = make();
  app.page = Page::Operators;
  drive();
  EXPECT_TRUE(ui->shown("Aç"));
  // The page chosen before is kept as it was, not reset, while nobody is signed in.
  EXPECT_EQ(app.page, Page::Operators);
}

}  // namespace
}  // namespace zuna::desktop
