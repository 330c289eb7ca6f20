/*
 * Checks how audit events are read on the page and how the whole log is exported as an HTML
 * report. export_audit_report asks the file dialog for a path, and write_audit_report builds the
 * report, writes it under a temporary name and puts it in the target's place. The "export-report"
 * event is appended after that, so a report does not contain its own export. Two tests make a
 * numbered file call fail, so they depend on how many calls the write makes and in what order.
 */
#include "app/audit_actions.hpp"

#include <gtest/gtest.h>

#include "app/append_audit.hpp"
#include "support/app_fixture.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::write_bytes;

TEST(AuditReadings, EveryActionCodeHasItsLabelAndDetail) {
  const auto rows = testing::read_data_table("audit_readings.tsv");
  // A floor on the row count, so that an empty or cut-off table cannot pass by giving the loop
  // nothing to check.
  ASSERT_GE(rows.size(), 35u);
  // A row holds the action code, the event's target, the expected label and the expected detail,
  // in that order.
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    SCOPED_TRACE(row[0] + " / " + row[1]);
    EXPECT_EQ(audit_action_label(row[0]), row[2]);
    EXPECT_EQ(audit_detail(row[0], row[1]), row[3]);
  }
}

TEST(AuditRows, TheNewest200ComeFirst) {
  AuditLog log;
  EXPECT_EQ(audit_page_row_count(log), 0u);
  // The 201 events are numbered 0 to 200, and row r shows event 200 - r. Row 199 is therefore
  // event 1, and event 0 drops off the page.
  for (int i = 0; i < 201; ++i) log.append(AuditEvent{i, "Ayşe", "copy", "kayıt " + std::to_string(i)});
  ASSERT_EQ(audit_page_row_count(log), 200u);
  EXPECT_EQ(audit_page_row(log, 0).target, "kayıt 200");
  EXPECT_EQ(audit_page_row(log, 199).target, "kayıt 1");
}

TEST(AuditReportName, IsTheUtcDate) {
  EXPECT_EQ(audit_report_file_name(1700000000), "zarvel-denetim-raporu-20231114.html");
  EXPECT_EQ(audit_report_file_name(0), "zarvel-denetim-raporu-19700101.html");
  // One second before midnight in UTC. A date taken in a time zone ahead of UTC would already read
  // 20240302.
  EXPECT_EQ(audit_report_file_name(1709337599), "zarvel-denetim-raporu-20240301.html");
}

struct AuditReport : testing::SignedIn {
  testing::TempFolder out;
  std::filesystem::path target = out / "rapor.html";
  void SetUp() override {
    SignedIn::SetUp();
    app.info_text.clear();
    // 250 events are more than the page's 200 rows, and their targets hold characters that HTML
    // has to escape.
    for (int i = 0; i < 250; ++i) append_audit(app, "copy", "Örnek <Ltd> & \"Şti\" " + std::to_string(i));
  }
};

// Every event is in it, not only the 200 the page shows, exactly as the
// core writes the report.
TEST_F(AuditReport, HoldsTheCoresReportOfEveryEvent) {
  // A copy, because writing the report appends an event to app.audit_log.
  const AuditLog before = app.audit_log;
  const std::string expected = audit_report_html(before, "Ayşe", clock);
  write_bytes(target, "eski rapor");
  write_audit_report(app, target);
  EXPECT_EQ(read_bytes(target), expected);
  EXPECT_NE(expected.find("Kayıt sayısı: 250"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out / "rapor.html.tmp"));
  EXPECT_EQ(app.info_text, "Denetim raporu yazıldı: " + target.string());
  EXPECT_EQ(app.error_text, "");
  ASSERT_EQ(app.audit_log.size(), before.size() + 1);
  EXPECT_EQ(app.audit_log[before.size()], (AuditEvent{clock.unix, "Ayşe", "export-report", target.string()}));
}

TEST_F(AuditReport, TheSaveDialogOffersTodaysNameAndMayBeCancelled) {
  testing::FakeFileDialog dialog;
  app.services.file_dialog = &dialog;
  // No answer has been set, so the dialog counts as cancelled: it is opened, but nothing is
  // recorded and neither text changes.
  const std::size_t events = app.audit_log.size();
  export_audit_report(app);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"save"});
  EXPECT_EQ(dialog.default_name, "zarvel-denetim-raporu-20231114.html");
  ASSERT_EQ(dialog.filters.size(), 1u);
  EXPECT_EQ(dialog.filters[0].name, "HTML raporu");
  EXPECT_EQ(dialog.filters[0].extensions, std::vector<std::string>{"html"});
  EXPECT_EQ(app.audit_log.size(), events);
  EXPECT_EQ(app.info_text, "");
  EXPECT_EQ(app.error_text, "");

  dialog.answer = target;
  export_audit_report(app);
  EXPECT_EQ(app.info_text, "Denetim raporu yazıldı: " + target.string());

  // The answer from the step above is still set, and the error takes precedence over it.
  dialog.error = IoError{IoErrorKind::Other, 0, "zenity bulunamadı"};
  export_audit_report(app);
  EXPECT_EQ(app.error_text, "Dosya penceresi açılamadı: zenity bulunamadı");

  app.role = Role::Editor;
  // Cleared so that the empty list below proves an editor is turned away before the dialog opens.
  dialog.calls.clear();
  export_audit_report(app);
  EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(AuditReport, WithoutAnOperatorNameTheTakerIsUnknown) {
  app.operator_name.clear();
  // Built before the write, whose own event would otherwise be part of the expected report.
  const std::string expected = audit_report_html(app.audit_log, "bilinmiyor", clock);
  write_audit_report(app, target);
  EXPECT_EQ(read_bytes(target), expected);
}

TEST_F(AuditReport, OnlyAnAdminExports) {
  // The role is checked in write_audit_report itself, so a caller that skips the dialog is refused
  // as well, without a file, an event or an info text.
  for (Role role : {Role::Viewer, Role::Editor}) {
    app.role = role;
    const std::size_t events = app.audit_log.size();
    write_audit_report(app, target);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(app.audit_log.size(), events);
    EXPECT_EQ(app.info_text, "");
  }
}

TEST_F(AuditReport, RefusesToReplaceTheProgramsOwnFiles) {
  std::filesystem::create_directories(data);
  write_bytes(data / "zuna.json", "kasa");
  // Several of these files do not exist yet, and the last path reaches the vault file by way of
  // "..". The refusal can therefore rest neither on a file being there nor on comparing the paths
  // as plain text.
  std::vector<std::filesystem::path> targets = {
      data / "zuna.json",   data / "zuna.json.bak", data / "zuna.json.tmp",
      data / "audit.jsonl", data / "bridge.json",   data / ".." / ".zarvel" / "./zuna.json",
  };
  // A link to the vault file, where the system makes one.
  std::error_code no_links;
  std::filesystem::create_symlink(data / "zuna.json", out / "kasa-baglantisi.json", no_links);
  if (!no_links) targets.push_back(out / "kasa-baglantisi.json");
  const AuditLog before = app.audit_log;
  const std::string audit_file = read_bytes(data / "audit.jsonl").value_or("");
  for (const auto& refused : targets) {
    SCOPED_TRACE(refused.string());
    app.error_text.clear();
    write_audit_report(app, refused);
    EXPECT_EQ(app.error_text, "Rapor yazılamadı: programın kendi dosyasının yerine yazılamaz.");
    EXPECT_EQ(app.audit_log, before);
  }
  EXPECT_EQ(read_bytes(data / "zuna.json"), "kasa");
  EXPECT_FALSE(std::filesystem::exists(data / "zuna.json.bak"));
  EXPECT_FALSE(std::filesystem::exists(data / "zuna.json.tmp"));
  EXPECT_FALSE(std::filesystem::exists(data / "bridge.json"));
  EXPECT_EQ(read_bytes(data / "audit.jsonl"), audit_file);
  EXPECT_EQ(app.info_text, "");
  // A file of a like name elsewhere is the operator's own.
  write_audit_report(app, out / "zuna.json");
  EXPECT_TRUE(std::filesystem::exists(out / "zuna.json"));
}

// Whichever step fails, an earlier report of that name stays whole, no
// temporary file is left and nothing is recorded. (The first call removes
// whatever lies under the temporary name; a failure there changes nothing.)
TEST_F(AuditReport, AFailedWriteLeavesTheOldReportWhole) {
  write_bytes(target, "eski rapor");
  const AuditLog before = app.audit_log;
  // Steps 2 to 6 are the rest of the write's file calls. The counter goes back to 0 in each round,
  // so that fail_at counts from the first call of that round's write.
  for (int step = 2; step <= 6; ++step) {
    SCOPED_TRACE(step);
    files.calls = 0;
    files.log.clear();
    files.fail_at = step;
    app.error_text.clear();
    write_audit_report(app, target);
    EXPECT_EQ(app.error_text, "Rapor yazılamadı: No space left on device (os error 28)") << files.log.back();
    EXPECT_EQ(read_bytes(target), "eski rapor");
    EXPECT_FALSE(std::filesystem::exists(out / "rapor.html.tmp"));
    EXPECT_EQ(app.audit_log, before);
    EXPECT_EQ(app.info_text, "");
  }
  files.fail_at = 0;
}

TEST_F(AuditReport, AnAuditLogThatCannotBeWrittenStillReportsTheReport) {
  files.calls = 0;
  // The report takes calls 1 to 6 and is complete by now. With fail_rest the later calls fail too,
  // so the log cannot reach the disk by some further step.
  files.fail_at = 7;  // the first call of the audit log's rewrite
  files.fail_rest = true;
  write_audit_report(app, target);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(app.info_text, "Denetim raporu yazıldı: " + target.string());
  EXPECT_EQ(app.error_text, "Denetim günlüğü diske yazılamadı: No space left on device (os error 28)");
  // The event stays in the log in memory although the file could not be written.
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].action, "export-report");
}

}  // namespace
}  // namespace zuna::desktop
