#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "files/vault_copy.hpp"
#include "support/test_support.hpp"
#include "zuna/keys.hpp"

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::read_data_table;
using testing::TempFolder;
using testing::write_bytes;

// Local time is UTC for the length of a test.
class UtcZone {
 public:
  UtcZone() {
    // Copied into a string before TZ changes, because the pointer from getenv may not outlive the
    // change. An unset TZ leaves old_ without a value.
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    set("UTC0");
  }
  ~UtcZone() { set(old_ ? old_->c_str() : ""); }

 private:
  static void set(const char* value) {
#ifdef _WIN32
    _putenv_s("TZ", value);
    _tzset();
#else
    if (*value) {
      setenv("TZ", value, 1);
    } else {
      unsetenv("TZ");
    }
    // The C library takes up a changed TZ only through tzset; localtime_r, for one, need not look
    // at the variable again.
    tzset();
#endif
  }
  std::optional<std::string> old_;
};

std::string sha256_of(const std::string& text) {
  return sha256_hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The system's files, except that the copy reads back other bytes than
// were written, as from a failing disk.
class MisreadingFileSystem final : public FileSystem {
 public:
  IoResult<FileInfo> metadata(const std::filesystem::path& path) override { return inner_.metadata(path); }
  IoStatus create_folders(const std::filesystem::path& path) override { return inner_.create_folders(path); }
  IoResult<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t limit) override {
    auto bytes = inner_.read_regular_file(path, limit);
    // Only the copy is altered, told by its name prefix; the vault file itself still reads
    // correctly. One flipped bit turns the leading '{' into 'z' and keeps the length, so a
    // comparison of sizes alone would miss it. The file must not be empty.
    if (bytes && path.filename().string().starts_with("zarvel-kopya-")) (*bytes)[0] ^= 1;
    return bytes;
  }
  IoResult<std::unique_ptr<WritableFile>> create_private_file(const std::filesystem::path& path) override {
    return inner_.create_private_file(path);
  }
  IoResult<std::unique_ptr<WritableFile>> create_new_file(const std::filesystem::path& path) override {
    return inner_.create_new_file(path);
  }
  IoStatus rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return inner_.rename_replacing(from, to);
  }
  IoStatus remove_file(const std::filesystem::path& path) override { return inner_.remove_file(path); }
  IoStatus hard_link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return inner_.hard_link(from, to);
  }
  IoStatus copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return inner_.copy_file(from, to);
  }
  void sync_folder(const std::filesystem::path& path) override { inner_.sync_folder(path); }

 private:
  FileSystem& inner_ = system_file_system();
};

// Members are set up in order, so folder must stay ahead of the two paths built from it. utc keeps
// the zone pinned for the whole test body.
struct Copy : ::testing::Test {
  TempFolder folder;
  std::filesystem::path vault = folder / "zuna.json";
  std::filesystem::path backups = folder / "yedekler";
  FileSystem& files = system_file_system();
  UtcZone utc;
  // The letters outside ASCII take two bytes each in UTF-8, so a change of encoding on the way
  // would show in the bytes and the digest.
  const std::string content = "{\"format\": 2, \"içerik\": \"kopyalanır\"}";

  void SetUp() override {
    write_bytes(vault, content);
    std::filesystem::create_directory(backups);
  }
};

TEST(CopyName, IsTheLocalTimeOrThePlainNumberOutsideFourDigitYears) {
  UtcZone utc;
  const auto rows = read_data_table("copy_names.tsv");
  // Guards against a table that reads as empty, with which the loop would pass without checking
  // anything.
  ASSERT_GE(rows.size(), 10u);
  for (const auto& row : rows) EXPECT_EQ(vault_copy_file_name(std::stoll(row[0])), row[1]) << row[0];
}

TEST_F(Copy, WritesTheBytesUnchangedAndGivesTheirDigest) {
  auto copy = copy_vault_to_folder(files, vault, backups, 1700000000);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(copy->path, backups / "zarvel-kopya-2023-11-14-221320.json");
  EXPECT_EQ(read_bytes(copy->path), content);
  EXPECT_EQ(copy->sha256_hex, sha256_of(content));
}

TEST_F(Copy, NeverOverwritesAnEarlierCopyAndNeverMakesTheFolder) {
  ASSERT_TRUE(copy_vault_to_folder(files, vault, backups, 1700000000));
  // The same timestamp gives the same name; the changed vault file makes an overwrite visible,
  // since the first copy must still hold the old content.
  write_bytes(vault, "changed");
  auto second = copy_vault_to_folder(files, vault, backups, 1700000000);
  ASSERT_FALSE(second);
  EXPECT_TRUE(second.error().starts_with("kopya yazılamadı: ")) << second.error();
  EXPECT_EQ(read_bytes(backups / "zarvel-kopya-2023-11-14-221320.json"), content);

  auto gone = copy_vault_to_folder(files, vault, folder / "yok", 1700000000);
  ASSERT_FALSE(gone);
  EXPECT_TRUE(gone.error().starts_with("kopya yazılamadı: ")) << gone.error();
  EXPECT_FALSE(std::filesystem::exists(folder / "yok"));
}

TEST_F(Copy, CopiesExactlyTheLimitAndRefusesOneByteMore) {
  write_bytes(vault, std::string(kMaxFileBytes, 'x'));
  auto copy = copy_vault_to_folder(files, vault, backups, 1);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(std::filesystem::file_size(copy->path), kMaxFileBytes);

  // Timestamp 2 gives a name of its own, so the copy from timestamp 1 cannot be mistaken for a
  // file left by the refused call.
  write_bytes(vault, std::string(kMaxFileBytes + 1, 'x'));
  auto refused = copy_vault_to_folder(files, vault, backups, 2);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "zuna dosyası sınırın üstünde — kopyalanmadı");
  EXPECT_FALSE(std::filesystem::exists(backups / vault_copy_file_name(2)));
}

TEST_F(Copy, NamesTheStepThatFailed) {
  std::filesystem::remove(vault);
  auto missing = copy_vault_to_folder(files, vault, backups, 1);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().starts_with("zuna dosyası okunamadı: ")) << missing.error();
  // Puts the vault file back, as the next two failures lie beyond reading it.
  write_bytes(vault, content);

  // metadata, read, create, write, then the flush.
  FaultyFileSystem unflushing;
  unflushing.fail_at = 5;
  auto unflushed = copy_vault_to_folder(unflushing, vault, backups, 2);
  ASSERT_FALSE(unflushed);
  EXPECT_EQ(unflushing.log.back(), "sync " + vault_copy_file_name(2));
  EXPECT_EQ(unflushed.error(), "kopya diske yazılamadı: No space left on device (os error 28)");

  // metadata, read, create, write, sync, close, sync_folder (not counted),
  // then the read-back.
  FaultyFileSystem faulty;
  // A third timestamp keeps the name free: anything left under the name for 2 would make the
  // create step fail before the read-back is reached.
  faulty.fail_at = 7;
  auto unread = copy_vault_to_folder(faulty, vault, backups, 3);
  ASSERT_FALSE(unread);
  EXPECT_EQ(unread.error(), "kopya geri okunamadı: No space left on device (os error 28)");
  EXPECT_EQ(faulty.log.back(), "read_regular_file " + vault_copy_file_name(3));
  // sync_folder is logged though not counted, which shows that the folder is flushed before the
  // copy is read back.
  EXPECT_EQ(faulty.log.at(faulty.log.size() - 2), "sync_folder");
}

// A copy whose bytes on the disk differ from the vault file does not count.
TEST_F(Copy, ACopyThatReadsBackDifferentlyIsRefused) {
  MisreadingFileSystem misreading;
  auto altered = copy_vault_to_folder(misreading, vault, backups, 4);
  ASSERT_FALSE(altered);
  EXPECT_EQ(altered.error(), "kopya geri okunamadı: okunan içerik zuna dosyasından farklı");
}

}  // namespace
}  // namespace zuna::desktop
