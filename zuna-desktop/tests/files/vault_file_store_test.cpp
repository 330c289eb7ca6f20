/*
 * Exercises write_vault_file and read_vault_file on real temporary folders. A save writes and
 * flushes zuna.json.tmp, moves the present zuna.json to zuna.json.bak and then moves the temporary
 * file into its place. The tests check which files remain after a good save, at the size limit and
 * after a failure at each counted call, and which kind of error a bad or absent file gives on
 * reading. FaultyFileSystem fails the call whose number is in fail_at and logs the calls by name.
 * The tests at the end look at modes, links and absent files on POSIX systems.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "files/vault_file_store.hpp"
#include "support/test_support.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

// A file the store can write and read back; it is never validated here.
VaultFileV2 sample_file(std::uint64_t revision, std::size_t ciphertext_bytes = 4) {
  VaultFileV2 file;
  // Tests tell saved versions apart by their revision, since the rest of the file is the same for
  // equal ciphertext sizes.
  file.revision = revision;
  file.metadata.kdf = KdfParams{"PBKDF2-HMAC-SHA256", "SHA256", 600000, std::vector<std::uint8_t>(16, 7)};
  file.metadata.nonce.assign(12, 1);
  file.metadata.ciphertext.assign(ciphertext_bytes, 0);
  return file;
}

// A file whose text is exactly `size` bytes: zeros in the ciphertext, some
// of them 10 for one digit more each.
VaultFileV2 file_of_text_size(std::size_t size) {
  const std::size_t one = serialize_vault_file(sample_file(1, 1)).size();
  const std::size_t per_byte = serialize_vault_file(sample_file(1, 2)).size() - one;
  // The largest count of zeros whose text does not pass `size`; the first byte is already in
  // `one`. If `one` were 300 and per_byte 2, a size of 1001 would give 701 / 2 + 1 = 351 bytes and
  // a text of 1000, leaving 1 missing. A size below `one` would wrap around, so callers must ask
  // for more than that.
  VaultFileV2 file = sample_file(1, (size - one) / per_byte + 1);
  const std::size_t missing = size - serialize_vault_file(file).size();
  // The remainder is smaller than per_byte, and each 0 turned into 10 adds one character.
  for (std::size_t i = 0; i < missing; ++i) file.metadata.ciphertext[i] = 10;
  return file;
}

struct Store : ::testing::Test {
  TempFolder folder;
  std::filesystem::path target = folder / "zuna.json";
  std::filesystem::path temporary = folder / "zuna.json.tmp";
  std::filesystem::path previous = folder / "zuna.json.bak";
  FileSystem& files = system_file_system();
};

TEST_F(Store, FirstSaveThenSecondSaveKeepsThePreviousFile) {
  ASSERT_TRUE(write_vault_file(files, target, sample_file(1)));
  EXPECT_EQ(read_bytes(target), serialize_vault_file(sample_file(1)));
  // The first save has no earlier file to keep, so no zuna.json.bak appears.
  EXPECT_FALSE(read_bytes(previous));
  EXPECT_FALSE(read_bytes(temporary));

  const std::string first = *read_bytes(target);
  // Longer than the next file on purpose: if the save wrote over the leftover without emptying it,
  // the old tail would remain and the comparison with the serialized text would fail.
  write_bytes(temporary, "left over from an earlier failure, longer than the next file will be");
  ASSERT_TRUE(write_vault_file(files, target, sample_file(2)));
  EXPECT_EQ(read_bytes(previous), first);
  EXPECT_EQ(read_bytes(target), serialize_vault_file(sample_file(2)));
  EXPECT_FALSE(read_bytes(temporary));

  auto read = read_vault_file(files, target);
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(*read, sample_file(2));
}

TEST_F(Store, CreatesTheMissingFolder) {
  const std::filesystem::path nested = folder / "a" / "b" / "zuna.json";
  ASSERT_TRUE(write_vault_file(files, nested, sample_file(1)));
  EXPECT_TRUE(read_bytes(nested));
}

TEST_F(Store, WritesAndReadsUpToTheSizeLimit) {
  const VaultFileV2 largest = file_of_text_size(kMaxFileBytes);
  ASSERT_EQ(serialize_vault_file(largest).size(), kMaxFileBytes);
  ASSERT_TRUE(write_vault_file(files, target, largest));
  auto read = read_vault_file(files, target);
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(read->metadata.ciphertext.size(), largest.metadata.ciphertext.size());

  // One byte more could never be loaded again: nothing is written.
  const VaultFileV2 too_large = file_of_text_size(kMaxFileBytes + 1);
  auto refused = write_vault_file(files, target, too_large);
  ASSERT_FALSE(refused);
  // The error carries the limit and the size that was asked for, so the size is known before any
  // file is touched; the largest file stays in place below.
  EXPECT_EQ(refused.error(), VaultError::limit_exceeded("vault_file", kMaxFileBytes, kMaxFileBytes + 1));
  EXPECT_EQ(read_bytes(target), serialize_vault_file(largest));
  EXPECT_FALSE(read_bytes(temporary));
}

TEST_F(Store, RefusesALargerFileWithoutReadingIt) {
  write_bytes(target, std::string(kMaxFileBytes + 1, ' '));
  FaultyFileSystem faulty;
  auto read = read_vault_file(faulty, target);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ErrorKind::Tampered);
  // The whole log is compared: the size from the metadata alone decides, and no read follows it.
  EXPECT_EQ(faulty.log, std::vector<std::string>{"metadata zuna.json"});
}

TEST_F(Store, ReportsAMissingFileAsStorage) {
  auto read = read_vault_file(files, target);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ErrorKind::Storage);
  EXPECT_TRUE(read.error().text.starts_with("zuna okunamadı: ")) << read.error().text;
  // The system's own error number is part of the text, after the store's prefix.
  EXPECT_TRUE(read.error().text.find(" (os error ") != std::string::npos) << read.error().text;
}

// Turns the escapes of a table row into bytes, so that one line can hold line breaks and bytes
// that are not valid text. An unknown escape is kept with its backslash, and so is a lone
// backslash at the end.
std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char c = text[++i];
    if (c == 'n') out.push_back('\n');
    else if (c == 'r') out.push_back('\r');
    else if (c == 't') out.push_back('\t');
    else if (c == 'x') {
      // Expects two hex digits after the x. In a\x7Bb, i stands on the x, the digits 7B give '{',
      // and i += 2 moves to the B, so the loop's own step goes on with the last b. Without any hex
      // digit std::stoi throws.
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else if (c == '\\') out.push_back('\\');
    else {
      out.push_back('\\');
      out.push_back(c);
    }
  }
  return out;
}

TEST_F(Store, TellsAnOldFormatFileFromADamagedOne) {
  int cases = 0;
  // Column 0 is the expected kind, column 1 the escaped content of the file. Each kind other than
  // InvalidFormat is checked as tampered.
  for (const auto& row : testing::read_data_table("vault_file_kinds.txt")) {
    ASSERT_EQ(row.size(), 2u);
    SCOPED_TRACE(row[1]);
    write_bytes(target, unescape(row[1]));
    auto read = read_vault_file(files, target);
    ASSERT_FALSE(read);
    if (row[0] == "InvalidFormat") {
      EXPECT_EQ(read.error(), VaultError::invalid_format(std::string(kOldFormatText)));
    } else {
      EXPECT_EQ(read.error(), VaultError::tampered());
    }
    ++cases;
  }
  // The exact count shows that the whole table was walked; it has to change together with the
  // rows.
  EXPECT_EQ(cases, 22);
}

// The versions on disk before a save: `older` as zuna.json.bak, `old` as
// zuna.json; the save writes `fresh`.
struct Versions {
  // An empty optional means that the file does not exist before the save.
  std::optional<std::string> older, old;
  std::string fresh;
};

// Fails every call of one save in turn and checks what is left: zuna.json
// is the old or the new file, never neither, and the previous version
// stays complete beside it.
void walk_failure_points(const Versions& v, const VaultFileV2& fresh_file) {
  bool finished = false;
  // Each round starts from a new folder and fails the next call. The walk ends with the first k
  // that the save never reaches, so the last round is a save without a failure. With an old file
  // present a smooth save makes eight counted calls, so that is round 9.
  for (int k = 1; !finished; ++k) {
    TempFolder folder;
    const auto target = folder / "zuna.json", previous = folder / "zuna.json.bak";
    if (v.older) write_bytes(previous, *v.older);
    if (v.old) write_bytes(target, *v.old);
    FaultyFileSystem faulty;
    faulty.fail_at = k;
    const Status saved = write_vault_file(faulty, target, fresh_file);
    finished = faulty.calls < k;
    // The log also holds sync_folder, which is not counted, but a save calls it last, so entry k -
    // 1 is still the k-th counted call.
    SCOPED_TRACE("failing call " + std::to_string(k) + ": " +
                 (finished ? std::string("none") : faulty.log[static_cast<std::size_t>(k - 1)]));
    const auto on_disk = read_bytes(target), kept = read_bytes(previous);
    if (saved) {
      // A failed look at zuna.json does not count as its absence, so the
      // save still goes the safe way.
      EXPECT_EQ(on_disk, v.fresh);
      // With a zuna.json before the save, that one is now the previous version; without one, an
      // older zuna.json.bak stays as it was.
      EXPECT_EQ(kept, v.old ? v.old : v.older);
    } else {
      EXPECT_EQ(saved.error().kind, ErrorKind::Storage);
      // The text has to end with the system's error number in brackets, whichever step failed.
      EXPECT_TRUE(saved.error().text.ends_with(")")) << saved.error().text;
      // Compared as optionals: a failed save also must not create a zuna.json where there was
      // none.
      EXPECT_EQ(on_disk, v.old);
      // The previous version is complete: the older one, or the old one
      // when the failure came after it had moved there. Only when the old
      // file was moved back into place is there no previous version left.
      if (kept) {
        // Either version is whole; a cut-off or mixed text would equal neither.
        EXPECT_TRUE(kept == v.older || kept == v.old);
      } else {
        EXPECT_FALSE(v.older && !v.old) << "the previous version was lost";
      }
    }
    // Only a successful save has to clear the temporary file away; after a failure it may remain,
    // since the next save copes with a leftover.
    EXPECT_FALSE(read_bytes(folder / "zuna.json.tmp") && saved);
  }
}

TEST(StoreFailures, EveryFailurePointLeavesTheOldOrTheNewFile) {
  const VaultFileV2 fresh = sample_file(3);
  const std::string fresh_text = serialize_vault_file(fresh);
  const std::string old_text = serialize_vault_file(sample_file(2));
  const std::string older_text = serialize_vault_file(sample_file(1));
  // Three starting points: both versions on disk, only the current one, and a first save into an
  // empty folder.
  walk_failure_points({older_text, old_text, fresh_text}, fresh);
  walk_failure_points({std::nullopt, old_text, fresh_text}, fresh);
  walk_failure_points({std::nullopt, std::nullopt, fresh_text}, fresh);
}

TEST(StoreFailures, FlushesTheTemporaryFileBeforeAnyRename) {
  TempFolder folder;
  write_bytes(folder / "zuna.json", "old");
  FaultyFileSystem faulty;
  ASSERT_TRUE(write_vault_file(faulty, folder / "zuna.json", sample_file(1)));
  // The order is what protects the data. Were the temporary file renamed before its sync, a power
  // cut could leave a zuna.json with missing content. The old file moves away before the new one
  // takes its name, and the folder is synced last so that the renames themselves reach the disk.
  const std::vector<std::string> expected = {
      "create_folders " + folder.path().filename().string(),
      "create_private_file zuna.json.tmp",
      "write zuna.json.tmp",
      "sync zuna.json.tmp",
      "close zuna.json.tmp",
      "metadata zuna.json",
      "rename zuna.json -> zuna.json.bak",
      "rename zuna.json.tmp -> zuna.json",
      "sync_folder",
  };
  EXPECT_EQ(faulty.log, expected);
}

TEST(StoreFailures, TextsNameTheFailedStep) {
  TempFolder folder;
  const auto target = folder / "zuna.json";
  write_bytes(target, "old");
  // fail_at follows the call order of the test above: 1 creates the folder, 2, 4 and 5 create,
  // sync and close the temporary file, 7 and 8 are the two renames. Call 6, the look at zuna.json,
  // is not in the list because its failure does not stop a save.
  const struct {
    int fail_at;
    std::string prefix;
  } cases[] = {
      {1, ""},
      {2, "geçici yazım: "},
      {4, "geçici yazım: "},
      {5, "geçici yazım: "},
      {7, "eski zuna yedeklenemedi: "},
      {8, "taşınama: "},
  };
  for (const auto& c : cases) {
    FaultyFileSystem faulty;
    faulty.fail_at = c.fail_at;
    auto saved = write_vault_file(faulty, target, sample_file(1));
    ASSERT_FALSE(saved);
    // The prefix is followed by the injected system text unchanged; a failure to create the folder
    // has no prefix of its own.
    EXPECT_EQ(saved.error(), VaultError::storage(c.prefix + faulty.injected.text)) << c.fail_at;
  }
}

#ifndef _WIN32
TEST(StoreFiles, TemporaryFileIsPrivateAndNeverFollowsALink) {
  TempFolder folder;
  FileSystem& files = system_file_system();
  ::umask(022);
  // A umask of 022 would still let others read a file created with the usual mode, so the 0600
  // below must be asked for when the file is created.
  auto file = files.create_private_file(folder / "x.tmp");
  ASSERT_TRUE(file);
  ASSERT_TRUE((*file)->close());
  struct stat st {};
  ASSERT_EQ(::stat((folder / "x.tmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  write_bytes(folder / "elsewhere", "keep");
  // The link sits at the name of the temporary file. A save that opened it as a plain file would
  // write through it and destroy "keep", so creation must fail instead.
  std::filesystem::create_symlink(folder / "elsewhere", folder / "zuna.json.tmp");
  auto saved = write_vault_file(files, folder / "zuna.json", sample_file(1));
  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().text.starts_with("geçici yazım: ")) << saved.error().text;
  EXPECT_EQ(read_bytes(folder / "elsewhere"), "keep");
}

TEST(StoreFiles, OnlyAnAbsentFileCountsAsMissing) {
  TempFolder folder;
  FileSystem& files = system_file_system();
  write_bytes(folder / "plain", "x");
  // A path through a file is not "not found".
  auto info = files.metadata(folder / "plain" / "zuna.json");
  ASSERT_FALSE(info);
  // The system answers "not a directory" here. For a save, absence means there is no old version
  // to keep, so other errors must not be mistaken for it.
  EXPECT_NE(info.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(files.metadata(folder / "absent").error().kind, IoErrorKind::NotFound);
}

TEST(StoreFiles, NewFoldersArePrivate) {
  TempFolder folder;
  ::umask(022);
  ASSERT_TRUE(system_file_system().create_folders(folder / "a" / ".zarvel"));
  struct stat st {};
  ASSERT_EQ(::stat((folder / "a" / ".zarvel").c_str(), &st), 0);
  // With the umask of 022 a plain mkdir would give 0755, so 0700 has to be set on purpose.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder that already exists counts as success, as each save after the first relies on.
  EXPECT_TRUE(system_file_system().create_folders(folder / "a" / ".zarvel"));
}
#endif

}  // namespace
}  // namespace zuna::desktop
