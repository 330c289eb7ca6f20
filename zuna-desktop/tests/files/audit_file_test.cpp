#include <gtest/gtest.h>

#include "app.hpp"
#include "audit_file.hpp"
#include "test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::SteppingClock;
using testing::TempFolder;
using testing::write_bytes;

const std::string kGoodLine = R"({"at":5,"actor":"ayşe","action":"unlock","target":"vault"})" "\n";

struct AuditLoad : ::testing::Test {
  TempFolder folder;
  std::filesystem::path log_path = folder / "audit.jsonl";
  SteppingClock clock;
  std::filesystem::path aside() const { return folder / ("audit.jsonl.corrupt-" + std::to_string(clock.unix)); }
  std::string archived_message() const {
    return "Denetim günlüğü bozuk bulunca arşivlendi (audit.jsonl.corrupt-" + std::to_string(clock.unix) +
           ") ve yeni günlüğe geçildi.";
  }
};

TEST_F(AuditLoad, MissingFileStartsEmptyWithoutAWord) {
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_TRUE(loaded.log.empty());
  EXPECT_FALSE(loaded.message);
}

TEST_F(AuditLoad, ReadsAGoodFile) {
  write_bytes(log_path, kGoodLine + kGoodLine);
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_EQ(loaded.log.size(), 2u);
  EXPECT_FALSE(loaded.message);
}

TEST_F(AuditLoad, LoadsExactlyTheLimit) {
  std::string text = kGoodLine;
  text.resize(kMaxAuditFileBytes, '\n');
  write_bytes(log_path, text);
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_EQ(loaded.log.size(), 1u);
  EXPECT_FALSE(loaded.message);
}

TEST_F(AuditLoad, MovesADamagedFileAside) {
  std::string oversized = kGoodLine;
  oversized.resize(kMaxAuditFileBytes + 1, '\n');
  const std::string damaged[] = {oversized, kGoodLine + "{\"at\":\"x\"}\n", kGoodLine + "\xff\n", "not json\n"};
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content.substr(0, 80));
    write_bytes(log_path, content);
    LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
    EXPECT_TRUE(loaded.log.empty());
    EXPECT_EQ(loaded.message, archived_message());
    EXPECT_FALSE(read_bytes(log_path));
    // A second damaged start in the same second replaces the first copy.
    EXPECT_EQ(read_bytes(aside()), content);
  }
}

TEST_F(AuditLoad, CopiesWhenTheMoveFailsAndWarnsWhenBothFail) {
  write_bytes(log_path, "broken\n");
  FaultyFileSystem faulty;
  // metadata, read_file, then the rename fails.
  faulty.fail_at = 3;
  LoadedAuditLog loaded = load_audit_log(faulty, log_path, clock);
  EXPECT_EQ(faulty.log.back(), "copy audit.jsonl -> " + aside().filename().string());
  EXPECT_EQ(loaded.message, archived_message());
  EXPECT_EQ(read_bytes(aside()), "broken\n");
  EXPECT_EQ(read_bytes(log_path), "broken\n");


  FaultyFileSystem failing;
  failing.fail_at = 3;
  failing.fail_rest = true;
  std::filesystem::remove(aside());
  LoadedAuditLog both_failed = load_audit_log(failing, log_path, clock);
  EXPECT_EQ(both_failed.message, "Denetim günlüğü bozuk — boş yüklendi; arşivlenemedi, üzerine yazılabilir!");
  EXPECT_TRUE(both_failed.log.empty());
  EXPECT_EQ(read_bytes(log_path), "broken\n");
}

TEST_F(AuditLoad, AFailedLookOtherThanAbsenceIsDamage) {
  write_bytes(log_path, kGoodLine);
  FaultyFileSystem faulty;
  faulty.fail_at = 1;
  LoadedAuditLog loaded = load_audit_log(faulty, log_path, clock);
  EXPECT_EQ(loaded.message, archived_message());
  EXPECT_TRUE(loaded.log.empty());
  EXPECT_EQ(read_bytes(aside()), kGoodLine);
}

TEST_F(AuditLoad, ClockBefore1970NamesTheCopyWithZero) {
  clock.unix = -5;
  write_bytes(log_path, "broken\n");
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_TRUE(read_bytes(folder / "audit.jsonl.corrupt-0"));
}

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
      EXPECT_TRUE(!kept || kept == older || kept == old);
    }
  }
}

}  // namespace
}  // namespace zuna::desktop
