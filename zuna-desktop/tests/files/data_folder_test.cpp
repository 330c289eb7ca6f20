#include <gtest/gtest.h>

#include "files/data_folder.hpp"
#include "files/path_text.hpp"
#include "files/sample_files.hpp"
#include "files/vault_file_store.hpp"
#include "support/scoped_variable.hpp"
#include "support/test_support.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuna::desktop {
namespace {

using std::filesystem::path;

TEST(DataFolder, PrefersAppdataThenHomeThenTheTemporaryFolder) {
  EXPECT_EQ(data_folder_under(path("/a"), path("/h"), path("/t")), path("/a") / ".zarvel");
  // Present but empty still wins, and gives a relative folder.
  EXPECT_EQ(data_folder_under(path(""), path("/h"), path("/t")), path(".zarvel"));
  EXPECT_EQ(data_folder_under(std::nullopt, path("/h"), path("/t")), path("/h") / ".zarvel");
  EXPECT_EQ(data_folder_under(std::nullopt, path(""), path("/t")), path(".zarvel"));
  EXPECT_EQ(data_folder_under(std::nullopt, std::nullopt, path("/t")), path("/t") / ".zarvel");
}

TEST(DataFolder, ReadsTheEnvironmentAtEveryCall) {
  {
    testing::ScopedVariable appdata("APPDATA", "");
    EXPECT_EQ(data_folder(), path(".zarvel"));
  }
  {
    testing::ScopedVariable appdata("APPDATA", nullptr);
    testing::ScopedVariable home("HOME", "/home/ayse");
    EXPECT_EQ(data_folder(), path("/home/ayse") / ".zarvel");
  }
}

#ifndef _WIN32
// Another user could read, swap or plant files in such a folder: the
// program refuses it at start, and nothing is ever written into it.
TEST(DataFolder, RefusesAFolderOfAnotherUserOrOneOthersMayWriteIn) {
  testing::TempFolder base;
  const path folder = base / ".zarvel";
  FileSystem& files = system_file_system();
  EXPECT_FALSE(data_folder_refusal(folder));
  ASSERT_TRUE(files.create_folders(folder));
  EXPECT_FALSE(data_folder_refusal(folder));

  const std::string leaving = " — Zarvel bu klasörü kullanmadan kapanıyor.";
  const std::string writable = "Veri klasörüne başkaları da yazabiliyor: " + folder.string() + leaving +
                               " Klasörün izinlerini yalnız size açın.";
  for (const mode_t mode : {0770, 0707, 0777}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    EXPECT_EQ(data_folder_refusal(folder), writable);
    auto refused = files.create_folders(folder);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::PermissionDenied);
    EXPECT_FALSE(write_vault_file(files, folder / "zuna.json", testing::sample_vault_file(1)));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }

  // Through a link, the folder it leads to counts.
  const path linked = base / "linked";
  std::filesystem::create_directory_symlink(folder, linked);
  EXPECT_TRUE(data_folder_refusal(linked));
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  EXPECT_FALSE(data_folder_refusal(linked));

  if (::geteuid() != 0) GTEST_SKIP() << "giving the folder to another user needs root";
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(data_folder_refusal(folder), "Veri klasörü başka bir kullanıcıya ait: " + folder.string() + leaving);
  EXPECT_FALSE(files.create_folders(folder));
}
#endif

TEST(PathText, ShowsWhatCannotBeShownAsReplacementCharacters) {
  EXPECT_EQ(file_name_display_text(path("d") / path_from_utf8("Ayşe — …")), "Ayşe — …");
#ifndef _WIN32
  EXPECT_EQ(file_name_display_text(path("/tmp/audit.jsonl.corrupt-\xff")), "audit.jsonl.corrupt-\xEF\xBF\xBD");
#else
  const std::wstring lone = {L'x', static_cast<wchar_t>(0xD800), L'y'};
  EXPECT_EQ(file_name_display_text(path(lone)), "x\xEF\xBF\xBDy");
  EXPECT_EQ(path_identity_bytes(path(lone)), "x\xED\xA0\x80y");
#endif
}

TEST(PathText, ReplacesTheLastExtension) {
  EXPECT_EQ(with_extension(path("d") / "zuna.json", "json.bak"), path("d") / "zuna.json.bak");
  EXPECT_EQ(with_extension(path("d") / "audit.jsonl", "jsonl.corrupt-17"), path("d") / "audit.jsonl.corrupt-17");
  EXPECT_EQ(with_extension(path("d") / "yedek", "json.tmp"), path("d") / "yedek.json.tmp");
}

}  // namespace
}  // namespace zuna::desktop
