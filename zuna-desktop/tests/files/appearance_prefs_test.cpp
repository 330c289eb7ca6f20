/*
 * Checks how the interface scale and the theme are read from and written to a small JSON settings
 * file. Most cases come from tables whose rows hold the file's content and the expected result.
 * Saving goes through a map of all keys, so changing one setting must leave the others as they
 * were. Failures are provoked with a file system that breaks at a chosen call.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/appearance_prefs.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::read_data_table;
using testing::TempFolder;
using testing::write_bytes;

// Stands in a table row for a file that does not exist, as opposed to an empty one.
constexpr std::string_view kMissing = "<missing>";

// Gives each test its own temporary folder. The path is built from the folder, so the folder has
// to be declared first.
struct Prefs : ::testing::Test {
  TempFolder folder;
  std::filesystem::path path = folder / "ayar.json";
  FileSystem& files = system_file_system();

  void prepare(std::string_view content) {
    if (content != kMissing) write_bytes(path, content);
  }
};

TEST(ScaleSnapping, GoesToTheNearestStepAndTiesToTheSmaller) {
  for (const auto& row : read_data_table("scale_snapping.tsv")) {
    const auto percent = static_cast<std::uint32_t>(std::stoul(row[0]));
    // Column 0 is the percentage asked for, column 1 the step it must land on.
    EXPECT_EQ(snap_scale_percent(percent), std::stoul(row[1])) << row[0];
  }
}

TEST_F(Prefs, ReadsScaleAndThemeOrFallsBackToTheDefaults) {
  const auto rows = read_data_table("ayar_read.tsv");
  // Keeps a table that was cut short from passing with hardly any cases run.
  ASSERT_GT(rows.size(), 20u);
  for (const auto& row : rows) {
    // Needed before each row, because prepare writes nothing for a missing file and the previous
    // row's content would still be there.
    std::filesystem::remove(path);
    prepare(row[2]);
    EXPECT_EQ(load_scale_pref(files, path), std::stoul(row[0])) << row[2];
    const Theme theme = load_theme_pref(files, path);
    // Any other word in the column means the system theme.
    EXPECT_EQ(theme, row[1] == "Dark" ? Theme::Dark : row[1] == "Light" ? Theme::Light : Theme::System) << row[2];
  }
}

TEST_F(Prefs, SavingTheScaleKeepsEveryOtherKeyInSortedCompactForm) {
  for (const auto& row : read_data_table("ayar_write.tsv")) {
    std::filesystem::remove(path);
    prepare(row[1]);
    ASSERT_TRUE(save_scale_pref(files, path, static_cast<std::uint32_t>(std::stoul(row[0])))) << row[1];
    // Columns are the new scale, the content before and the content after; the final newline is
    // added here because the table leaves it out.
    EXPECT_EQ(read_bytes(path), row[2] + "\n") << row[1];
  }
}

TEST_F(Prefs, TheThemeGoesThroughTheMapAndBackWithoutLosingTheScale) {
  ASSERT_TRUE(save_scale_pref(files, path, 115));
  for (Theme theme : {Theme::Dark, Theme::Light, Theme::System}) {
    PrefsMap prefs = read_prefs_map(files, path);
    // Changes one key in the map just read and writes the whole map back, which is how the scale
    // of 115 survives.
    prefs.insert_or_assign("tema", PrefValue::string(std::string(theme_pref_text(theme))));
    ASSERT_TRUE(write_prefs_map(files, path, prefs));
    EXPECT_EQ(load_theme_pref(files, path), theme);
    EXPECT_EQ(load_scale_pref(files, path), 115u);
  }
  EXPECT_EQ(read_bytes(path), "{\"olcek\":115,\"tema\":\"sistem\"}\n");
}

TEST_F(Prefs, WritingCreatesTheMissingFoldersAndReportsTheSystemError) {
  const std::filesystem::path nested = folder / "a" / "b" / "ayar.json";
  ASSERT_TRUE(save_scale_pref(files, nested, 90));
  EXPECT_EQ(read_bytes(nested), "{\"olcek\":90}\n");

  // create_folders, then the file; its write fails as on a full disk.
  for (int call : {2, 3, 4}) {
    // A new object for each round, so that every failing call is counted from the start.
    FaultyFileSystem faulty;
    faulty.fail_at = call;
    auto written = save_scale_pref(faulty, folder / "x" / "ayar.json", 130);
    ASSERT_FALSE(written) << call;
    EXPECT_EQ(written.error().code, 28);
    EXPECT_EQ(pref_error_reason(written.error()), "beklenmeyen bir sistem hatası");
  }
}

TEST(PrefErrorReason, NamesTheKindOfTheError) {
  // The kind chooses the text, and kinds without a text of their own get the general one.
  EXPECT_EQ(pref_error_reason(IoError{IoErrorKind::NotFound, 2, ""}), "dosya bulunamadı");
  EXPECT_EQ(pref_error_reason(IoError{IoErrorKind::PermissionDenied, 13, ""}), "izin reddedildi");
  EXPECT_EQ(pref_error_reason(IoError{IoErrorKind::Other, 28, ""}), "beklenmeyen bir sistem hatası");
}

}  // namespace
}  // namespace zuna::desktop
