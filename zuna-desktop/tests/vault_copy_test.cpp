/*
 * Tests copying the vault file into a backup folder under a name made from the time, with success
 * reported only after the copy has been read back and compared. The fixture gives every test a
 * fresh folder with a small vault and pins local time to UTC, so that names can be written out
 * literally. Failures enter at two places: a ScriptedFile handed in as the file creator spoils the
 * writing side, and a FaultyFileSystem fails a chosen call on the reading side.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "test_support.hpp"
#include "vault_copy.hpp"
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
    // Copied into a string at once, because the pointer from getenv may become invalid when the
    // variable is changed. An unset TZ leaves old_ empty, and the destructor then removes the
    // variable again.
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
    // Makes the C library take up the changed variable; not every local time function rereads TZ
    // by itself.
    tzset();
#endif
  }
  std::optional<std::string> old_;
};

std::string sha256_of(const std::string& text) {
  return sha256_hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// A file that accepts everything and then misbehaves as told.
class ScriptedFile final : public WritableFile {
 public:
  ScriptedFile(std::unique_ptr<WritableFile> inner, bool fail_sync, std::string replace_with)
      : inner_(std::move(inner)), fail_sync_(fail_sync), replace_with_(std::move(replace_with)) {}
  IoStatus write(std::string_view bytes) override {
    // With a replacement set, each call writes the whole replacement and ignores the given bytes,
    // yet reports the success of the real file.
    return inner_->write(replace_with_.empty() ? bytes : std::string_view(replace_with_));
  }
  IoStatus sync() override {
    if (fail_sync_) return std::unexpected(IoError{IoErrorKind::Other, 5, "Input/output error (os error 5)"});
    return inner_->sync();
  }
  IoStatus close() override { return inner_->close(); }

 private:
  std::unique_ptr<WritableFile> inner_;
  bool fail_sync_;
  std::string replace_with_;
};

// Gives a file creator that wraps the real one. The lambda holds copies of its settings, so it can
// outlive this call and create several files. An error in creating the file is passed on
// unchanged.
CreateNewFile scripted(bool fail_sync, std::string replace_with = {}) {
  return [=](const std::filesystem::path& path) -> IoResult<std::unique_ptr<WritableFile>> {
    auto file = create_new_system_file(path);
    if (!file) return std::unexpected(file.error());
    return std::make_unique<ScriptedFile>(std::move(*file), fail_sync, replace_with);
  };
}

// Members are initialised in the order written, so folder must stay ahead of the two paths built
// from it.
struct Copy : ::testing::Test {
  TempFolder folder;
  std::filesystem::path vault = folder / "zuna.json";
  std::filesystem::path backups = folder / "yedekler";
  FileSystem& files = system_file_system();
  UtcZone utc;
  const std::string content = "{\"format\": 2, \"içerik\": \"kopyalanır\"}";

  void SetUp() override {
    write_bytes(vault, content);
    // The folder has to exist beforehand, as copying does not create it.
    std::filesystem::create_directory(backups);
  }
};

TEST(CopyName, IsTheLocalTimeOrThePlainNumberOutsideFourDigitYears) {
  UtcZone utc;
  const auto rows = read_data_table("copy_names.tsv");
  // Guards against a cut-off table, with which the loop below would check too little.
  ASSERT_GE(rows.size(), 10u);
  // The seconds are read as 64 bits: the year 10000 begins at 253402300800, which does not fit in
  // 32.
  for (const auto& row : rows) EXPECT_EQ(vault_copy_file_name(std::stoll(row[0])), row[1]) << row[0];
}

TEST_F(Copy, WritesTheBytesUnchangedAndGivesTheirDigest) {
  auto copy = copy_vault_to_folder(files, vault, backups, 1700000000);
  ASSERT_TRUE(copy) << copy.error();
  // 1700000000 seconds are 22:13:20 on 14 November 2023 in UTC.
  EXPECT_EQ(copy->path, backups / "zarvel-kopya-2023-11-14-221320.json");
  EXPECT_EQ(read_bytes(copy->path), content);
  EXPECT_EQ(copy->sha256_hex, sha256_of(content));
}

TEST_F(Copy, NeverOverwritesAnEarlierCopyAndNeverMakesTheFolder) {
  ASSERT_TRUE(copy_vault_to_folder(files, vault, backups, 1700000000));
  // The second copy gets the same time and thus the same name. Changing the vault in between makes
  // an overwrite visible in the bytes read below.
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
  write_bytes(vault, std::string(kMaxVaultCopyBytes, 'x'));
  auto copy = copy_vault_to_folder(files, vault, backups, 1);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(std::filesystem::file_size(copy->path), kMaxVaultCopyBytes);

  // The limit itself is still allowed, so this single extra byte is the smallest size refused. No
  // file may appear under the name for time 2.
  write_bytes(vault, std::string(kMaxVaultCopyBytes + 1, 'x'));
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
  write_bytes(vault, content);

  // The bytes are written but the flush fails, which must be reported as its own step and not as a
  // failed write.
  auto unflushed = copy_vault_to_folder(files, vault, backups, 2, scripted(true));
  ASSERT_FALSE(unflushed);
  EXPECT_EQ(unflushed.error(), "kopya diske yazılamadı: Input/output error (os error 5)");

  // metadata, read, sync_folder (not counted), then the read-back.
  FaultyFileSystem faulty;
  // Counting metadata as 1 and the reading of the vault as 2, the third counted call is the
  // read-back. The log still lists sync_folder, so it has four entries.
  faulty.fail_at = 3;
  auto unread = copy_vault_to_folder(faulty, vault, backups, 3);
  ASSERT_FALSE(unread);
  EXPECT_EQ(unread.error(), "kopya geri okunamadı: No space left on device (os error 28)");
  EXPECT_EQ(faulty.log, (std::vector<std::string>{"metadata zuna.json", "read_file zuna.json", "sync_folder",
                                                   "read_file " + vault_copy_file_name(3)}));
}

// A copy whose bytes on the disk differ from the vault file does not count.
TEST_F(Copy, ACopyThatReadsBackDifferentlyIsRefused) {
  // Writing, flushing and closing all report success here, so only the comparison after the
  // read-back can notice the wrong bytes.
  auto altered = copy_vault_to_folder(files, vault, backups, 4, scripted(false, "bozuk kopya"));
  ASSERT_FALSE(altered);
  EXPECT_EQ(altered.error(), "kopya geri okunamadı: okunan içerik zuna dosyasından farklı");
}

}  // namespace
}  // namespace zuna::desktop
