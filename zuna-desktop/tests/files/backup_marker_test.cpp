/*
 * Loads and writes the backup marker, yedek.json, and compares it with stored data files. Loading
 * flags text it cannot accept as unreadable and then gives an empty marker. Writing fills
 * yedek.json.tmp and renames it over the target, so the failure tests break off at a numbered call
 * and look at what each name holds. In the fixture, folder has to be declared first, because both
 * paths are built from it.
 */
#include <gtest/gtest.h>

#include "files/backup_marker.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::read_data_file;
using testing::read_data_table;
using testing::TempFolder;
using testing::write_bytes;

// The table writes an absent value as null. Other text must start with a number, or std::stoll
// throws and the test fails.
std::optional<std::int64_t> number_field(const std::string& text) {
  if (text == "null") return std::nullopt;
  return std::stoll(text);
}

std::optional<std::string> text_field(const std::string& text) {
  if (text == "null") return std::nullopt;
  return text;
}

Marker sample_marker() {
  Marker marker;
  marker.son_kopya = 1700000000;
  // Backslashes, quotes and letters outside ASCII make the comparison with the stored file cover
  // how strings are encoded.
  marker.klasor = "C:\\Users\\Muhasebe\\Yedek \"çğ\"";
  marker.kopya_dosya = "zarvel-kopya-2023-11-14-221320.json";
  marker.kopya_sha = std::string(64, 'a');
  for (std::size_t i = 1; i < 64; i += 2) (*marker.kopya_sha)[i] = 'b';
  return marker;
}

struct MarkerFile : ::testing::Test {
  TempFolder folder;
  std::filesystem::path path = folder / "yedek.json";
  std::filesystem::path temporary = folder / "yedek.json.tmp";
  FileSystem& files = system_file_system();
};

TEST_F(MarkerFile, ReadsWhatParsesAndPausesOnWhatDoesNot) {
  // Column 0 is the verdict, 1 to 5 are the marker's members in order, and 6 is the file's text.
  // The size check keeps a table cut short from passing with few or no rows tested.
  const auto rows = read_data_table("yedek_read.tsv");
  ASSERT_GT(rows.size(), 20u);
  for (const auto& row : rows) {
    // The row before may have left its file, which would spoil a <missing> row.
    std::filesystem::remove(path);
    if (row[6] != "<missing>") write_bytes(path, row[6]);
    const LoadedMarker loaded = load_backup_marker(files, path);
    if (row[0] == "unreadable") {
      EXPECT_TRUE(loaded.unreadable) << row[6];
      EXPECT_EQ(loaded.marker, Marker{}) << row[6];
      continue;
    }
    EXPECT_FALSE(loaded.unreadable) << row[6];
    const Marker expected{number_field(row[1]), number_field(row[2]), text_field(row[3]), text_field(row[4]),
                          text_field(row[5])};
    EXPECT_EQ(loaded.marker, expected) << row[6];
  }
}

TEST_F(MarkerFile, WritesPrettyJsonWithoutAFinalLineFeedAndReadsItBack) {
  ASSERT_TRUE(write_backup_marker(files, path, sample_marker()));
  EXPECT_EQ(read_bytes(path), read_data_file("yedek_written.json"));
  EXPECT_FALSE(read_bytes(temporary));
  const LoadedMarker loaded = load_backup_marker(files, path);
  EXPECT_FALSE(loaded.unreadable);
  EXPECT_EQ(loaded.marker, sample_marker());

  ASSERT_TRUE(write_backup_marker(files, path, Marker{}));
  EXPECT_EQ(read_bytes(path), read_data_file("yedek_empty.json"));
}

TEST_F(MarkerFile, AMemberOfAnotherNameIsDroppedByTheNextWrite) {
  // An unknown member does not make the file unreadable, and the members left out here are written
  // as null.
  write_bytes(path, R"({"klasor":"/yedek","eski":1})");
  const LoadedMarker loaded = load_backup_marker(files, path);
  ASSERT_FALSE(loaded.unreadable);
  ASSERT_TRUE(write_backup_marker(files, path, loaded.marker));
  EXPECT_EQ(read_bytes(path),
            "{\n  \"son_kopya\": null,\n  \"son_export\": null,\n  \"klasor\": \"/yedek\",\n"
            "  \"kopya_dosya\": null,\n  \"kopya_sha\": null\n}");
}

TEST_F(MarkerFile, ADeletedOrUnreadableMarkerIsWrittenAgain) {
  write_bytes(path, "bozuk");
  ASSERT_TRUE(write_backup_marker(files, path, sample_marker()));
  EXPECT_EQ(read_bytes(path), read_data_file("yedek_written.json"));
  std::filesystem::remove(path);
  ASSERT_TRUE(write_backup_marker(files, folder / "yeni" / "yedek.json", sample_marker()));
  EXPECT_EQ(read_bytes(folder / "yeni" / "yedek.json"), read_data_file("yedek_written.json"));
}

// Every call of a write can fail; the marker on the disk is then still the
// old one, whole, never missing: the old file is only ever replaced by the
// rename of a flushed new one.
TEST_F(MarkerFile, EveryFailurePointLeavesTheOldMarkerWhole) {
  Marker old_marker;
  old_marker.klasor = "/eski";
  ASSERT_TRUE(write_backup_marker(files, path, old_marker));
  const std::string old_text = *read_bytes(path);

  int failures = 0;
  // The loop has no upper bound: it ends with the first write that succeeds. Failing any of calls
  // 1 to 6 fails the write; the folder sync comes after the rename, so its failure still counts as
  // written.
  for (int call = 1;; ++call) {
    FaultyFileSystem faulty;
    faulty.fail_at = call;
    const bool written = write_backup_marker(faulty, path, sample_marker()).has_value();
    if (written) {
      EXPECT_EQ(read_bytes(path), read_data_file("yedek_written.json"));
      EXPECT_FALSE(read_bytes(temporary));
      EXPECT_EQ(faulty.log.back(), "sync_folder");
      break;
    }
    ++failures;
    EXPECT_EQ(read_bytes(path), old_text) << faulty.log[static_cast<std::size_t>(call - 1)];
  }
  // create_folders, create, write, sync, close, rename.
  EXPECT_EQ(failures, 6);
}

TEST_F(MarkerFile, AFailedRenameLeavesTheFlushedTemporaryFile) {
  FaultyFileSystem faulty;
  // Call 6 is the rename: by then the temporary file is written, synced and closed, so it holds
  // the full text while the target was never created.
  faulty.fail_at = 6;
  ASSERT_FALSE(write_backup_marker(faulty, path, sample_marker()));
  EXPECT_EQ(faulty.log[5], "rename yedek.json.tmp -> yedek.json");
  EXPECT_EQ(read_bytes(temporary), read_data_file("yedek_written.json"));
  EXPECT_FALSE(read_bytes(path));
}

}  // namespace
}  // namespace zuna::desktop
