/*
 * Checks that append_audit adds an event to app.audit_log and brings audit.jsonl on disk into line
 * with it, keeping the previous file as audit.jsonl.bak. The fixture gives the app a temporary
 * data folder, a test clock and a file system that counts its calls and fails the one numbered
 * fail_at. Memory is updated even when the disk write fails, so a later append can still write the
 * lost event.
 */
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::SteppingClock;
using testing::TempFolder;
using testing::write_bytes;

struct AuditAppend : ::testing::Test {
  TempFolder folder;
  SteppingClock clock;
  FaultyFileSystem faulty;
  App app;
  std::filesystem::path log_path = folder / "audit.jsonl";

  void SetUp() override {
    app.services.files = &faulty;
    app.services.clock = &clock;
    app.services.data_folder = [this] { return folder.path(); };
  }
};

TEST_F(AuditAppend, FirstEventCreatesTheFileWithoutPreviousVersion) {
  append_audit(app, "recover", "bak");
  ASSERT_EQ(app.audit_log.size(), 1u);
  EXPECT_EQ(app.audit_log[0], (AuditEvent{clock.unix, "bilinmiyor", "recover", "bak"}));
  EXPECT_EQ(read_bytes(log_path), audit_log_to_jsonl(app.audit_log));
  EXPECT_FALSE(read_bytes(folder / "audit.jsonl.bak"));
  EXPECT_TRUE(app.error_text.empty());

  app.operator_name = "ayşe";
  const std::string first = *read_bytes(log_path);
  append_audit(app, "lock", "manual");
  EXPECT_EQ(app.audit_log[1].actor, "ayşe");
  EXPECT_EQ(read_bytes(folder / "audit.jsonl.bak"), first);
}

TEST_F(AuditAppend, AFailedWriteShowsAndTheNextAppendWritesEverything) {
  app.error_text = "earlier";
  faulty.fail_at = 3;  // the write of the temporary file
  append_audit(app, "unlock", "vault");
  EXPECT_EQ(app.error_text, "Denetim günlüğü diske yazılamadı: No space left on device (os error 28)");
  EXPECT_EQ(app.audit_log.size(), 1u);

  app.error_text.clear();
  // fail_at is still 3, but the failed append already used up that call number, so this one runs
  // without a fault. Its file holds both events because the whole log is written, not just the new
  // line.
  append_audit(app, "lock", "manual");
  EXPECT_TRUE(app.error_text.empty());
  EXPECT_EQ(read_bytes(log_path), audit_log_to_jsonl(app.audit_log));
  EXPECT_EQ(app.audit_log.size(), 2u);
}

TEST_F(AuditAppend, EveryFailurePointLeavesTheOldOrTheNewLog) {
  append_audit(app, "create", "vault");
  append_audit(app, "unlock", "vault");
  const std::string older = *read_bytes(folder / "audit.jsonl.bak"), old = *read_bytes(log_path);
  const AuditLog before = app.audit_log;
  bool finished = false;
  // Each pass fails one call later than the last. Files, log and counter are reset first, so k
  // counts from the start of this append. The loop ends when the append makes fewer than k calls,
  // which means the fault was not reached.
  for (int k = 1; !finished; ++k) {
    write_bytes(folder / "audit.jsonl.bak", older);
    write_bytes(log_path, old);
    app.audit_log = before;
    app.error_text.clear();
    faulty.calls = 0;
    faulty.log.clear();
    faulty.fail_at = k;
    append_audit(app, "lock", "manual");
    finished = faulty.calls < k;
    SCOPED_TRACE(k);
    const auto on_disk = read_bytes(log_path), kept = read_bytes(folder / "audit.jsonl.bak");
    if (app.error_text.empty()) {
      EXPECT_EQ(on_disk, audit_log_to_jsonl(app.audit_log));
      EXPECT_EQ(kept, old);
    } else {
      EXPECT_EQ(on_disk, old);
      // A failure may fall before, during or after the replacement of the backup, so all three
      // states are accepted. The main log has no such freedom.
      EXPECT_TRUE(!kept || kept == older || kept == old);
    }
  }
}

}  // namespace
}  // namespace zuna::desktop
