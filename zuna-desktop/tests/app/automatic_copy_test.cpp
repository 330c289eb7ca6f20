/*
 * Checks the automatic backup of the vault file. automatic_copy_due decides from the marker's
 * folder, the date of the last copy and the time of the last attempt; run_automatic_copy then
 * copies zuna.json into that folder, updates the marker and saves it as yedek.json. The fixture
 * owns the marker and the attempt time across steps, as an app would across frames, and each step
 * returns the texts to show and to audit. Time moves by hand, so both waiting periods can be
 * tested to the second.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/automatic_copy.hpp"
#include "app/saturating_time.hpp"
#include "files/vault_copy.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::SteppingClock;
using testing::TempFolder;
using testing::write_bytes;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(SaturatingTime, DifferencesStopAtTheEndsOfTheRange) {
  EXPECT_EQ(saturating_difference(10, 3), 7);
  EXPECT_EQ(saturating_difference(3, 10), -7);
  // The true result would be one above kMax, which signed arithmetic cannot hold; such an overflow
  // is undefined in C++, so the difference stops at the end of the range.
  EXPECT_EQ(saturating_difference(kMax, -1), kMax);
  EXPECT_EQ(saturating_difference(0, kMin), kMax);
  EXPECT_EQ(saturating_difference(kMin, 1), kMin);
  EXPECT_EQ(saturating_difference(-2, kMax), kMin);
  EXPECT_EQ(saturating_difference(kMax, kMax), 0);
}

TEST(AutomaticCopyDue, WaitsTwentyHoursAndAnHourBetweenAttempts) {
  struct Case {
    std::optional<std::int64_t> son_kopya;
    std::int64_t now;
    std::optional<std::chrono::nanoseconds> last_attempt;  // monotonic, now is 10000 s
    bool due;
  };
  const std::chrono::nanoseconds now_mono = 10000s;
  // 72000 s are twenty hours and 3600 s one hour, and each limit is tested one second before and
  // exactly on it. The hour between attempts applies even when no copy was ever made. Extreme
  // dates count as due instead of overflowing.
  const Case cases[] = {
      {std::nullopt, 1700000000, std::nullopt, true},
      {1700000000, 1700000000 + 71999, std::nullopt, false},
      {1700000000, 1700000000 + 72000, std::nullopt, true},
      {1700000000, 1700000000 + 72000, now_mono - 3599s, false},
      {1700000000, 1700000000 + 72000, now_mono - 3600s, true},
      {std::nullopt, 0, now_mono - 1s, false},
      // A copy dated in the future, from a clock that was once wrong.
      {1700000000 + 86400 * 365, 1700000000, std::nullopt, true},
      {kMax, 0, std::nullopt, true},
      {kMin, kMax, std::nullopt, true},
      {kMin, 0, std::nullopt, true},
  };
  for (const Case& c : cases) {
    Marker marker;
    marker.klasor = "/yedek";
    marker.son_kopya = c.son_kopya;
    EXPECT_EQ(automatic_copy_due(marker, c.now, c.last_attempt, now_mono), c.due)
        << c.son_kopya.value_or(-1) << " " << c.now;
    // Without a backup folder nothing is due, whatever the dates say.
    marker.klasor.reset();
    EXPECT_FALSE(automatic_copy_due(marker, c.now, c.last_attempt, now_mono));
  }
}

struct AutomaticCopy : ::testing::Test {
  TempFolder data;
  TempFolder backups;
  SteppingClock clock;
  FileSystem& files = system_file_system();
  Marker marker;
  bool marker_unreadable = false;
  std::optional<std::chrono::nanoseconds> last_copy_attempt;

  void SetUp() override {
    write_bytes(data / "zuna.json", "{\"format\": 2}");
    marker.klasor = backups.path().string();
  }
  AutomaticCopyReport step(FileSystem& with) {
    // The fields refer to the fixture's own members, so what one step changes is what the next
    // step starts from.
    return run_automatic_copy(with, clock, data.path(), AutomaticCopyFields{marker, marker_unreadable, last_copy_attempt});
  }
  AutomaticCopyReport step() { return step(files); }
  // Both clocks must move together: the age of a copy is measured in Unix time, the wait between
  // attempts in monotonic time.
  void advance(std::chrono::seconds by) {
    clock.unix += by.count();
    clock.mono += by;
  }
};

TEST_F(AutomaticCopy, CopiesOnTheFirstFrameThenEveryTwentyHours) {
  const AutomaticCopyReport first = step();
  const std::string name = vault_copy_file_name(clock.unix);
  EXPECT_EQ(first.info_text, "Otomatik yedek kopyası alındı: " + name);
  EXPECT_EQ(first.audit_target, name);
  EXPECT_EQ(marker.son_kopya, clock.unix);
  EXPECT_EQ(marker.kopya_dosya, name);
  EXPECT_EQ(read_bytes(backups / name), "{\"format\": 2}");
  EXPECT_EQ(load_backup_marker(files, data / "yedek.json").marker, marker);

  advance(3600s);
  EXPECT_FALSE(step().info_text);
  // With the 3600 s already passed, this stops one second short of the full interval; the next
  // second makes the copy due.
  advance(std::chrono::seconds(kAutoCopyIntervalSecs - 3600 - 1));
  EXPECT_FALSE(step().info_text);
  advance(1s);
  const AutomaticCopyReport second = step();
  EXPECT_EQ(second.audit_target, vault_copy_file_name(clock.unix));
  EXPECT_EQ(marker.son_kopya, clock.unix);
}

TEST_F(AutomaticCopy, AFailedCopyIsTriedAgainAnHourLaterNotEarlier) {
  // With its folder gone the copy cannot be written. son_kopya stays empty, so only the remembered
  // attempt holds back the next try.
  std::filesystem::remove(backups.path());
  const AutomaticCopyReport failed = step();
  ASSERT_TRUE(failed.info_text);
  EXPECT_TRUE(failed.info_text->starts_with("Otomatik yedek ertelendi: kopya yazılamadı: ")) << *failed.info_text;
  EXPECT_FALSE(failed.audit_target);
  EXPECT_FALSE(marker.son_kopya);

  std::filesystem::create_directory(backups.path());
  advance(3599s);
  EXPECT_FALSE(step().info_text);
  advance(1s);
  EXPECT_TRUE(step().audit_target);
}

TEST_F(AutomaticCopy, AnUnreadableMarkerPausesWithANoticeOnceAnHour) {
  marker_unreadable = true;
  EXPECT_EQ(step().info_text,
            "Yedek işaretçisi (yedek.json) bozuk okunuyor — otomatik kopya duraklatıldı; Ayarlar'dan 'Şimdi "
            "kopyala' ile yeni kopya alın.");
  advance(3599s);
  EXPECT_FALSE(step().info_text);
  advance(1s);
  EXPECT_TRUE(step().info_text);
  // While paused, neither a copy nor a new marker is written, so the damaged state is not covered
  // up by a fresh file.
  EXPECT_TRUE(std::filesystem::is_empty(backups.path()));
  EXPECT_FALSE(read_bytes(data / "yedek.json"));
}

TEST_F(AutomaticCopy, AMissingVaultFileEndsTheAttemptWithoutAWord) {
  std::filesystem::remove(data / "zuna.json");
  EXPECT_FALSE(step().info_text);
  // The attempt counts although nothing was copied. That is why the vault file written a minute
  // later is not picked up yet.
  EXPECT_EQ(last_copy_attempt, clock.mono);
  write_bytes(data / "zuna.json", "{}");
  advance(60s);
  EXPECT_FALSE(step().info_text);
}

TEST_F(AutomaticCopy, AMarkerThatCannotBeWrittenKeepsTheCopyInMemoryAndIsStillAudited) {
  // The vault's metadata twice, its read, the copy's create, write, sync
  // and close, its read-back, then the marker's folder.
  FaultyFileSystem faulty;
  // Eight calls come before it: two for metadata, one read, four to write the copy and one to read
  // it back. The copy is therefore complete when saving the marker fails.
  faulty.fail_at = 9;
  const AutomaticCopyReport report = step(faulty);
  EXPECT_EQ(faulty.log.at(9), "create_folders " + data.path().filename().string());
  EXPECT_EQ(report.info_text, "Otomatik yedek kopyası yazıldı ama işaretcisi kaydedilemedi.");
  EXPECT_EQ(report.audit_target, vault_copy_file_name(clock.unix));
  EXPECT_EQ(marker.son_kopya, clock.unix);
}

TEST_F(AutomaticCopy, AClockBefore1970CountsAsZero) {
  clock.unix = -100;
  EXPECT_TRUE(step().audit_target);
  // The same zero is used for the marker's date and for the file name, so the two agree.
  EXPECT_EQ(marker.son_kopya, 0);
  EXPECT_TRUE(std::filesystem::exists(backups / vault_copy_file_name(0)));
}

}  // namespace
}  // namespace zuna::desktop
