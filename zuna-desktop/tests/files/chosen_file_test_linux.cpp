#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/chosen_file.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::TempFolder;
using testing::write_bytes;

// A chosen name that is no regular file is refused without waiting on a
// pipe's writer or reading a device without end; a regular file is read to
// at most its limit and one byte.
TEST(ChosenFile, ReadsOnlyRegularFilesAndNeverPastTheLimit) {
  TempFolder folder;
  const std::filesystem::path fifo = folder / "boru.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  write_bytes(folder / "tam.json", std::string(10, 'x'));
  write_bytes(folder / "fazla.json", std::string(11, 'x'));
  FileSystem& files = system_file_system();

  for (const std::filesystem::path& refused : {fifo, folder.path(), std::filesystem::path("/dev/zero")}) {
    SCOPED_TRACE(refused.string());
    auto read = read_chosen_file(files, refused, 10);
    ASSERT_FALSE(read);
    ASSERT_TRUE(read.error().error);
    EXPECT_EQ(read.error().error->text, kNotARegularFileText);
  }
  EXPECT_EQ(read_chosen_file(files, folder / "tam.json", 10), std::string(10, 'x'));
  auto over = read_chosen_file(files, folder / "fazla.json", 10);
  ASSERT_FALSE(over);
  EXPECT_FALSE(over.error().error);
  // The platform's read itself stops one byte past the limit.
  EXPECT_EQ(files.read_regular_file(folder / "fazla.json", 5)->size(), 6u);
  auto missing = read_chosen_file(files, folder / "yok.json", 10);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().error->kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace zuna::desktop
