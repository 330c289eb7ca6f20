#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "files/file_reads.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

using Read = std::function<std::expected<std::string, FileReadFailure>(FileSystem&, const std::filesystem::path&,
                                                                       std::uint64_t)>;

// A name that is no regular file is refused without waiting on a pipe's
// writer or reading a device without end; a regular file is read to at
// most its limit and one byte. The program's own files and the chosen ones
// alike.
TEST(FileReads, ReadOnlyRegularFilesAndNeverPastTheLimit) {
  TempFolder folder;
  const std::filesystem::path fifo = folder / "boru.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "sıfır.json");
  write_bytes(folder / "tam.json", std::string(10, 'x'));
  write_bytes(folder / "fazla.json", std::string(11, 'x'));
  FileSystem& files = system_file_system();

  for (const auto& [mode, read] : {std::pair<const char*, Read>{"own", read_own_file}, {"chosen", read_chosen_file}}) {
    SCOPED_TRACE(mode);
    for (const std::filesystem::path& refused :
         {fifo, folder.path(), folder / "sıfır.json", std::filesystem::path("/dev/zero")}) {
      SCOPED_TRACE(refused.string());
      auto got = read(files, refused, 10);
      ASSERT_FALSE(got);
      ASSERT_TRUE(got.error().error);
      EXPECT_EQ(got.error().error->text, kNotARegularFileText);
    }
    EXPECT_EQ(read(files, folder / "tam.json", 10), std::string(10, 'x'));
    auto over = read(files, folder / "fazla.json", 10);
    ASSERT_FALSE(over);
    EXPECT_FALSE(over.error().error);
    auto missing = read(files, folder / "yok.json", 10);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().error->kind, IoErrorKind::NotFound);
  }
  // The platform's read itself stops one byte past the limit.
  EXPECT_EQ(files.read_regular_file(folder / "fazla.json", 5)->size(), 6u);
}

// A pipe where a file of the program's is written or copied from: opening
// it would wait for its other end.
TEST(FileReads, APipeIsNeitherWrittenNorCopiedFrom) {
  TempFolder folder;
  const std::filesystem::path fifo = folder / "ayar.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileSystem& files = system_file_system();
  auto written = files.create_private_file(fifo);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().text, kNotARegularFileText);
  auto copied = files.copy_file(fifo, folder / "kopya.json");
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error().text, kNotARegularFileText);
  EXPECT_FALSE(read_bytes(folder / "kopya.json"));

  // A regular file is still made and written.
  auto made = files.create_private_file(folder / "yeni.json");
  ASSERT_TRUE(made);
  ASSERT_TRUE((*made)->write("{}"));
  ASSERT_TRUE((*made)->close());
  EXPECT_EQ(read_bytes(folder / "yeni.json"), "{}");
}

}  // namespace
}  // namespace zuna::desktop
