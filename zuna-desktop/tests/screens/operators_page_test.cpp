/*
 * Drives the operators page through simulated clicks and typing, then checks both the app state
 * and what is drawn. The fixture signs in, clears leftovers of earlier forms and opens the page
 * from the side panel, so each test starts with one operator, the admin Ayşe. A click changes the
 * state, and a further frame is run where a test needs the page redrawn from it.
 */
#include <gtest/gtest.h>

#include "support/frame_fixture.hpp"
#include "ui/keys.hpp"

namespace zuna::desktop {
namespace {

struct WithOperators : testing::SignedIn {
  void SetUp() override {
    SignedIn::SetUp();
    wipe_form_secrets(app);
    app.pending_delete.reset();
    app.info_text.clear();
    // Setting an operator's password derives a key from it; the least iteration count keeps that
    // short.
    app.vault->kdf_iterations = kMinIterations;
  }
};

struct OperatorsPage : testing::FramesOf<WithOperators> {
  void SetUp() override {
    FramesOf::SetUp();
    ui->click("Operatörler");
  }
  // Fills the form without submitting it: the focus stays in the password field, and the caller
  // clicks the add button. The role is picked by its label on the page.
  void add(std::string_view name, std::string_view password, const char* role) {
    ui->click("##new_operator_name");
    ui->type(name);
    ui->click(role);
    ui->click("##new_operator_password");
    ui->type(password);
  }
};

TEST_F(OperatorsPage, AddsAnOperatorWithTheChosenRole) {
  ASSERT_TRUE(ui->shown("Ayşe"));
  add("Mehmet", "mehmet-parolası", "yetkili");
  ui->click("Operatör ekle");
  EXPECT_EQ(app.info_text, "Mehmet eklendi (yetkili).");
  EXPECT_EQ(app.operator_form.new_operator_role, Role::Editor);
  EXPECT_TRUE(app.operator_form.new_operator_password.empty());
  ui->frame();
  EXPECT_TRUE(ui->shown("Mehmet"));
  EXPECT_TRUE(ui->shown("yönetici"));
}

// No role is clicked, so the message also shows that the form starts at asistan. After Enter in
// the name field, the empty error and the count of 1 show that nothing was submitted.
TEST_F(OperatorsPage, EnterInThePasswordFieldAddsButNotInTheName) {
  ui->click("##new_operator_name");
  ui->type("Zeynep");
  ui->press(Key::Enter);
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(app.operators.size(), 1u);
  ui->click("##new_operator_password");
  ui->type("zeynep-parolası");
  ui->press(Key::Enter);
  EXPECT_EQ(app.info_text, "Zeynep eklendi (asistan — şifreler gösterilmez).");
  ui->frame();
  EXPECT_TRUE(ui->shown("asistan · şifre görmez"));
}

TEST_F(OperatorsPage, RemovesAnOperatorInTwoClicks) {
  add("Mehmet", "mehmet-parolası", "asistan");
  ui->click("Operatör ekle");
  ui->frame();
  // The row drawn last is Mehmet's.
  ui->click("Sil");
  // The first click only marks the row; the list still holds 2. The frame after it draws the
  // button as "Onayla?", which the second click needs.
  EXPECT_EQ(app.pending_delete, "op:Mehmet");
  EXPECT_EQ(app.operators.size(), 2u);
  ui->frame();
  ui->click("Onayla?");
  EXPECT_EQ(app.info_text, "Mehmet silindi — ileri güvenlik için şifre anahtarı yenilendi.");
  EXPECT_FALSE(app.pending_delete);
  ui->frame();
  EXPECT_FALSE(ui->shown("Mehmet"));
  // The only "yönetici" stays, with the core's refusal shown.
  ui->click("Sil");
  ui->frame();
  ui->click("Onayla?");
  EXPECT_EQ(app.error_text, "Bu işlem için yetkin yok (rol: yönetici).");
  EXPECT_EQ(app.operators.size(), 1u);
}

TEST_F(OperatorsPage, GivesTheChosenOperatorANewPassword) {
  ui->click("Değiştir");
  EXPECT_EQ(app.error_text, "Önce parola değiştirilecek operatörü seç.");
  ui->click("##rotate_operator");
  // The opened combo box needs a frame to draw its list before a name in it can be clicked.
  ui->frame();
  ui->click("Ayşe");
  EXPECT_EQ(app.operator_form.rotate_operator_name, "Ayşe");
  ui->click("##rotate_password");
  ui->type("yepyeni-parola");
  ui->click("Değiştir");
  EXPECT_EQ(app.info_text, "Ayşe parolası değişti — yeni parolayı kişiye ilet.");
  EXPECT_TRUE(app.operator_form.rotate_password.empty());
  ASSERT_FALSE(app.audit_log.empty());
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].action, "rotate-operator");
}

TEST_F(OperatorsPage, ThePasswordRowWrapsOnANarrowPage) {
  // 900 points wide: the combo box, the field and the button on one line.
  const ImRect field = ui->rect("##rotate_password");
  EXPECT_FLOAT_EQ(ui->rect("##rotate_operator").GetCenter().y, field.GetCenter().y);
  EXPECT_FLOAT_EQ(ui->rect("Değiştir").GetCenter().y, field.GetCenter().y);
  EXPECT_FLOAT_EQ(field.GetWidth(), 200.0f);
  // In a small window the button goes on to a line of its own, whole.
  drive(ImVec2(640.0f, 480.0f));
  // At 130 % the 640 pixels are about 492 points (640 / 1.3), shared by the side panel and the
  // page.
  app.scale_percent = 130;
  ui->frames(3);
  const ImRect narrow = ui->rect("##rotate_password");
  const ImRect button = ui->rect("Değiştir");
  EXPECT_GE(button.Min.y, narrow.Max.y);
  EXPECT_FLOAT_EQ(button.Min.x, ui->rect("##rotate_operator").Min.x);
  EXPECT_LE(button.Max.x, panel("##central_page")->Pos.x + panel("##central_page")->Size.x);
}

TEST_F(OperatorsPage, IsForTheAdminOnly) {
  // The role changes while the page is open; the next frame must leave it for the entries.
  app.role = Role::Editor;
  ui->frame();
  EXPECT_EQ(app.page, Page::Entries);
  EXPECT_FALSE(ui->shown("Operatör ekle"));
}

}  // namespace
}  // namespace zuna::desktop
