/*
 * Checks what loading the audit log returns, tells the user and leaves on disk when the file is
 * good, missing, damaged or unreadable. The tests write real files, load them through the system's
 * file system or one that fails at a chosen call, then compare the entries, the message and the
 * files left behind. The fixture derives the archive's name and the expected message from the same
 * clock that the load is given.
 */
#include <gtest/gtest.h>

#include "files/audit_file.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::SteppingClock;
using testing::TempFolder;
using testing::write_bytes;

// Ends in a newline, so copies can be joined and each stays one entry.
const std::string kGoodLine = R"({"at":5,"actor":"ayşe","action":"unlock","target":"vault"})" "\n";

struct AuditLoad : ::testing::Test {
  TempFolder folder;
  // Built from folder, so it has to stay declared after it: members are initialised in order of
  // declaration.
  std::filesystem::path log_path = folder / "audit.jsonl";
  SteppingClock clock;
  // Reads the clock when called, so it names the right copy only while clock.unix is still what
  // the load saw.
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
  // Pads with newlines up to the limit: the blank lines add no entries, so the count stays 1.
  text.resize(kMaxFileBytes, '\n');
  write_bytes(log_path, text);
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_EQ(loaded.log.size(), 1u);
  EXPECT_FALSE(loaded.message);
}

TEST_F(AuditLoad, MovesADamagedFileAside) {
  std::string oversized = kGoodLine;
  oversized.resize(kMaxFileBytes + 1, '\n');
  // In turn: one byte over the limit, a text where "at" needs a number, a byte that UTF-8 never
  // contains, and no JSON at all. In the second and third, one bad part costs the good line before
  // it too, as the log comes back empty.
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
  // metadata, the read, then the rename fails.
  faulty.fail_at = 3;
  LoadedAuditLog loaded = load_audit_log(faulty, log_path, clock);
  EXPECT_EQ(faulty.log.back(), "copy audit.jsonl -> " + aside().filename().string());
  EXPECT_EQ(loaded.message, archived_message());
  EXPECT_EQ(read_bytes(aside()), "broken\n");
  // A copy leaves the damaged log in place, where a move would have taken it away.
  EXPECT_EQ(read_bytes(log_path), "broken\n");


  FaultyFileSystem failing;
  failing.fail_at = 3;
  // The copy that follows the failed rename now fails as well, so the message has to warn that the
  // log may be overwritten.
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
  // The very first call fails, so even this good file is archived and the log starts empty; only a
  // file that is not found counts as missing.
  faulty.fail_at = 1;
  LoadedAuditLog loaded = load_audit_log(faulty, log_path, clock);
  EXPECT_EQ(loaded.message, archived_message());
  EXPECT_TRUE(loaded.log.empty());
  EXPECT_EQ(read_bytes(aside()), kGoodLine);
}

TEST_F(AuditLoad, AMissingLogFallsBackToItsPreviousVersion) {
  const std::filesystem::path previous = folder / "audit.jsonl.bak";
  write_bytes(previous, kGoodLine + kGoodLine);
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_EQ(loaded.log.size(), 2u);
  EXPECT_EQ(loaded.message, "Denetim günlüğü bulunamadı; bir önceki sürümü (audit.jsonl.bak) yüklendi.");

  // The next write starts the log again with that history; the previous
  // version stays as it was.
  record_audit_event(loaded.log, "ayşe", "lock", "manual", clock);
  ASSERT_TRUE(write_audit_log(system_file_system(), log_path, loaded.log));
  // Two entries from the previous version and the one just recorded make 3.
  EXPECT_EQ(load_audit_log(system_file_system(), log_path, clock).log.size(), 3u);
  EXPECT_EQ(read_bytes(previous), kGoodLine + kGoodLine);

  // A damaged previous version of a missing log is set aside like a
  // damaged log.
  std::filesystem::remove(log_path);
  write_bytes(previous, "broken\n");
  LoadedAuditLog damaged = load_audit_log(system_file_system(), log_path, clock);
  EXPECT_TRUE(damaged.log.empty());
  // The archive is named after audit.jsonl even though the damaged bytes came from
  // audit.jsonl.bak.
  EXPECT_EQ(damaged.message, archived_message());
  EXPECT_EQ(read_bytes(aside()), "broken\n");
  EXPECT_FALSE(read_bytes(previous));
}

TEST_F(AuditLoad, ClockBefore1970NamesTheCopyWithZero) {
  clock.unix = -5;
  write_bytes(log_path, "broken\n");
  LoadedAuditLog loaded = load_audit_log(system_file_system(), log_path, clock);
  // The name is spelled out because aside() would give "corrupt--5" for this clock, while the load
  // turns -5 into 0.
  EXPECT_TRUE(read_bytes(folder / "audit.jsonl.corrupt-0"));
}

}  // namespace
}  // namespace zuna::desktop
