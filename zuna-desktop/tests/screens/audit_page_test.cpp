/*
 * Checks the audit page in two ways: audit_columns is called directly with chosen widths, and the
 * page itself is driven through real frames by clicking labels. The fixture signs in, swaps in a
 * fake file dialog and opens the page with a click, so the tests start on a drawn page. A test
 * then changes the log, the role or the dialog's answer and runs a frame, since the page shows a
 * change only once it is drawn again.
 */
#include "screens/audit_page.hpp"

#include <gtest/gtest.h>

#include "app/audit_actions.hpp"
#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

TEST(AuditColumns, AColumnIsShownWhileItsXIsBelowTheWidthLess80) {
  // Column starts follow from the widths plus gaps of 8: 130, 260 and 470. The fourth column needs
  // 470 < width - 80, so it is missing at 550 and present at 551.
  const struct {
    float width;
    int shown;
    float detail_width;
  } cases[] = {{210.0f, 1, 40.0f}, {211.0f, 2, 40.0f}, {550.0f, 3, 56.0f}, {551.0f, 4, 57.0f}, {900.0f, 4, 406.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto columns = audit_columns(c.width);
    int shown = 0;
    // A hidden column keeps its place and width in the result; only its null title marks it as not
    // shown.
    for (const TableColumn& column : columns) shown += column.title != nullptr;
    EXPECT_EQ(shown, c.shown);
    EXPECT_FLOAT_EQ(columns[0].width, 106.0f);
    EXPECT_FLOAT_EQ(columns[1].width, 122.0f);
    EXPECT_FLOAT_EQ(columns[2].width, 202.0f);
    EXPECT_FLOAT_EQ(columns[3].width, std::max(c.detail_width, 40.0f));
  }
  EXPECT_FLOAT_EQ(audit_columns(300.0f)[3].width, 40.0f);
}

struct AuditPage : testing::SignedInFrames {
  testing::FakeFileDialog dialog;
  testing::TempFolder out;
  void SetUp() override {
    testing::SignedInFrames::SetUp();
    app.services.file_dialog = &dialog;
    app.info_text.clear();
    ui->click("Denetim");
  }
  void fill(int count) {
    for (int i = 0; i < count; ++i) {
      // Ten seconds in the past, so that an event appended at clock.unix is the newest.
      app.audit_log.append(AuditEvent{clock.unix - 10, "Ayşe", "copy", "Örnek " + std::to_string(i)});
    }
  }
};

TEST_F(AuditPage, AnEmptyLogSaysSo) {
  app.audit_log = AuditLog{};
  ui->frame();
  EXPECT_TRUE(ui->shown("Henüz kayıtlı olay yok."));
}

// However long the log, only the rows in view are laid out.
TEST_F(AuditPage, DrawsOnlyTheRowsInViewNewestFirst) {
  fill(5000);
  app.audit_log.append(AuditEvent{clock.unix, "Ayşe", "lock", "manual"});
  ui->frame();
  const auto& labels = ui->labels();
  const auto rows = std::count(labels.begin(), labels.end(), "Şifre kopyalandı");
  EXPECT_GT(rows, 5);
  // The loose bounds leave room for changes in row height, yet would catch a page that lays out
  // all 5000 rows.
  EXPECT_LT(rows, 30);
  const auto first = std::find_if(labels.begin(), labels.end(),
                                  [](const std::string& l) { return l == "Zuna kilitlendi" || l == "Şifre kopyalandı"; });
  ASSERT_NE(first, labels.end());
  EXPECT_EQ(*first, "Zuna kilitlendi");
}

TEST_F(AuditPage, TheAdminExportsTheReportWhereTheDialogSays) {
  fill(3);
  dialog.answer = out / "rapor.html";
  ui->click("Rapor dışa aktar (KVKK)");
  EXPECT_EQ(dialog.default_name, "zarvel-denetim-raporu-20231114.html");
  EXPECT_EQ(app.info_text, "Denetim raporu yazıldı: " + (out / "rapor.html").string());
  EXPECT_TRUE(std::filesystem::exists(out / "rapor.html"));
  // The export adds its own event to the log, which appears as a row in the next frame.
  ui->frame();
  EXPECT_TRUE(ui->shown("Denetim raporu alındı"));
}

TEST_F(AuditPage, OthersSeeNoExport) {
  for (Role role : {Role::Viewer, Role::Editor}) {
    app.role = role;
    ui->frame();
    EXPECT_FALSE(ui->shown("Rapor dışa aktar (KVKK)"));
  }
}

}  // namespace
}  // namespace zuna::desktop
