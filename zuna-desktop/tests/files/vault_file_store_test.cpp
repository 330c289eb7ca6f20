/*
 * Saves vault files to a real temporary folder and checks what lies on disk, which errors come
 * back and in what order the file calls run. A save writes and flushes a temporary file, keeps the
 * current file as the .bak, and only then renames the new one into place. The failure tests first
 * record the calls of a good save, then look up a call's position to make that one fail. The
 * sample files differ by revision and do not pass validation, so the round trips use
 * read_vault_file, which does not validate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "files/sample_files.hpp"
#include "files/vault_file_store.hpp"
#include "support/test_support.hpp"
#include "zuna/seal.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zuna::desktop {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

VaultFileV2 sample_file(std::uint64_t revision, std::size_t ciphertext_bytes = 4) {
  return testing::sample_vault_file(revision, ciphertext_bytes);
}

// A file whose text is exactly `size` bytes: zeros in the ciphertext, some
// of them 10 for one digit more each.
VaultFileV2 file_of_text_size(std::size_t size) {
  // Measures the text with one ciphertext byte and the growth for one more zero, then fills up
  // with whole zeros. The rest is less than per_byte and is made up by tens, one character each.
  // If one were 300 and per_byte 2, a size of 1001 would give 351 bytes, a text of 1000 and a
  // single 10. The size must not be below one, or the unsigned subtraction wraps.
  const std::size_t one = serialize_vault_file(sample_file(1, 1)).size();
  const std::size_t per_byte = serialize_vault_file(sample_file(1, 2)).size() - one;
  VaultFileV2 file = sample_file(1, (size - one) / per_byte + 1);
  const std::size_t missing = size - serialize_vault_file(file).size();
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
  // With no file in place before the first save, there is nothing to keep as the previous version.
  EXPECT_FALSE(read_bytes(previous));
  EXPECT_FALSE(read_bytes(temporary));

  // Taken before the second save, after which these bytes are found only under the .bak name.
  const std::string first = *read_bytes(target);
  // A leftover temporary file must not block the save or leave its bytes in the new file: the save
  // removes it first, then creates its own anew.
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
  // Proves that the helper hit the limit exactly; otherwise the test would not touch the boundary.
  ASSERT_EQ(serialize_vault_file(largest).size(), kMaxFileBytes);
  ASSERT_TRUE(write_vault_file(files, target, largest));
  auto read = read_vault_file(files, target);
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(read->metadata.ciphertext.size(), largest.metadata.ciphertext.size());

  // One byte more could never be loaded again: nothing is written.
  const VaultFileV2 too_large = file_of_text_size(kMaxFileBytes + 1);
  auto refused = write_vault_file(files, target, too_large);
  ASSERT_FALSE(refused);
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
  // The size from the metadata is enough to refuse the file; a read call in the log would mean the
  // oversized content had been loaded.
  EXPECT_EQ(faulty.log, std::vector<std::string>{"metadata zuna.json"});
}

TEST_F(Store, ReportsAMissingFileAsStorage) {
  auto read = read_vault_file(files, target);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ErrorKind::Storage);
  // The middle of the text is the system's own message and differs between platforms, so only the
  // parts around it are checked.
  EXPECT_TRUE(read.error().text.starts_with("zuna okunamadı: ")) << read.error().text;
  EXPECT_TRUE(read.error().text.find(" (os error ") != std::string::npos) << read.error().text;
}

// A file that reads and parses but is no sound vault file opens no vault,
// in either way of reading it.
TEST_F(Store, OpensOnlyAFileThatPassesValidation) {
  const testing::SteppingClock clock;
  ASSERT_TRUE(write_vault_file(files, target, sample_file(1)));
  // The save above succeeds although the file is unsound, since writing does not validate. The
  // validator's own error serves as the expected value for both ways of opening.
  const Status valid = validate_vault_file(sample_file(1));
  ASSERT_FALSE(valid);
  auto own = open_vault_file(files, target, clock);
  ASSERT_FALSE(own);
  EXPECT_EQ(own.error(), valid.error());
  auto chosen = open_chosen_vault_file(files, target, clock);
  ASSERT_FALSE(chosen);
  EXPECT_EQ(chosen.error().step, VaultFileStep::Validate);
  EXPECT_EQ(chosen.error().error, valid.error());
  // The file was read without trouble, so only the step and the validation error are filled in.
  EXPECT_FALSE(chosen.error().read_error);
}

// Turns the escapes of a table row into raw bytes, so that rows can hold line breaks and bytes
// that are not text: \x41 becomes 'A', and a doubled backslash followed by n stays a backslash and
// an n.
std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char c = text[++i];
    if (c == 'n') out.push_back('\n');
    else if (c == 'r') out.push_back('\r');
    else if (c == 't') out.push_back('\t');
    else if (c == 'x') {
      // Expects two hex digits after the x; std::stoi throws if there are none.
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
  for (const auto& row : testing::read_data_table("vault_file_kinds.txt")) {
    ASSERT_EQ(row.size(), 2u);
    SCOPED_TRACE(row[1]);
    write_bytes(target, unescape(row[1]));
    auto read = read_vault_file(files, target);
    ASSERT_FALSE(read);
    // The first column names the expected error; a label other than InvalidFormat stands for
    // tampered.
    if (row[0] == "InvalidFormat") {
      EXPECT_EQ(read.error(), VaultError::invalid_format(std::string(kOldFormatText)));
    } else {
      EXPECT_EQ(read.error(), VaultError::tampered());
    }
    ++cases;
  }
  // Catches a table that was cut short or not found; a new row needs this number raised.
  EXPECT_EQ(cases, 22);
}

// The calls of a save over an older zuna.json, in order.
std::vector<std::string> save_calls(const TempFolder& folder) {
  // An existing file makes the save take the backup steps too. Afterwards the folder holds
  // revision 1 as the file and "old" as the .bak, which later saves in the same folder build on.
  write_bytes(folder / "zuna.json", "old");
  FaultyFileSystem faulty;
  EXPECT_TRUE(write_vault_file(faulty, folder / "zuna.json", sample_file(1)));
  return faulty.log;
}

TEST(StoreFailures, FlushesTheTemporaryFileAndReplacesTheFileInOneRename) {
  TempFolder folder;
  // The order carries the guarantee. The new content is flushed and closed before its rename, so
  // the file's name never points to a half-written file. The old version gets a second name that
  // then replaces the .bak in one rename, so neither zuna.json nor an existing .bak is missing at
  // any point. The folder is flushed last, after both renames.
  const std::vector<std::string> expected = {
      "create_folders " + folder.path().filename().string(),
      "remove_file zuna.json.tmp",
      "create_new_file zuna.json.tmp",
      "write zuna.json.tmp",
      "sync zuna.json.tmp",
      "close zuna.json.tmp",
      "metadata zuna.json",
      "remove_file zuna.json.bak.tmp",
      "link zuna.json -> zuna.json.bak.tmp",
      "rename zuna.json.bak.tmp -> zuna.json.bak",
      "rename zuna.json.tmp -> zuna.json",
      "sync_folder",
  };
  EXPECT_EQ(save_calls(folder), expected);
}

TEST(StoreFailures, TextsNameTheFailedStep) {
  TempFolder folder;
  const auto target = folder / "zuna.json";
  const std::vector<std::string> calls = save_calls(folder);
  // Removing leftovers, looking at the file and linking are not listed, because a save can succeed
  // although one of them failed. An empty prefix means that the system's error comes back alone.
  const struct {
    std::string call;
    std::string prefix;
  } cases[] = {
      {"create_folders " + folder.path().filename().string(), ""},
      {"create_new_file zuna.json.tmp", "geçici yazım: "},
      {"write zuna.json.tmp", "geçici yazım: "},
      {"sync zuna.json.tmp", "geçici yazım: "},
      {"close zuna.json.tmp", "geçici yazım: "},
      {"rename zuna.json.bak.tmp -> zuna.json.bak", "eski zuna yedeklenemedi: "},
      {"rename zuna.json.tmp -> zuna.json", "taşınama: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const auto at = std::ranges::find(calls, c.call);
    ASSERT_NE(at, calls.end());
    FaultyFileSystem faulty;
    // fail_at counts from 1, the log from 0: the write is at index 3 and so is call 4.
    // sync_folder, which is not counted, comes after all these calls and does not shift the
    // numbers.
    faulty.fail_at = static_cast<int>(at - calls.begin()) + 1;
    auto saved = write_vault_file(faulty, target, sample_file(1));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), VaultError::storage(c.prefix + faulty.injected.text));
  }

  // Without links the current file is copied to its second name; only when
  // that fails too does the save fail.
  FaultyFileSystem no_links;
  no_links.fail_at = static_cast<int>(std::ranges::find(calls, "link zuna.json -> zuna.json.bak.tmp") - calls.begin()) + 1;
  // The refused saves above left the file as it was, so this is still revision 1, and it must end
  // up as the .bak.
  const std::string before = *read_bytes(target);
  ASSERT_TRUE(write_vault_file(no_links, target, sample_file(2)));
  EXPECT_EQ(read_bytes(folder / "zuna.json.bak"), before);
  FaultyFileSystem neither;
  neither.fail_at = no_links.fail_at;
  // Makes the calls after the link fail as well, so copying the current file cannot take the
  // link's place.
  neither.fail_rest = true;
  auto refused = write_vault_file(neither, target, sample_file(3));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), VaultError::storage("eski zuna yedeklenemedi: " + neither.injected.text));
}

#ifndef _WIN32
TEST(StoreFiles, TheSavedFileIsPrivateWhateverTheMask) {
  TempFolder folder;
  // With a mask of 0 the system takes no permission bits away, so 0600 can only come from the mode
  // the save asks for.
  const mode_t mask = ::umask(0);
  const bool saved = write_vault_file(system_file_system(), folder / "zuna.json", sample_file(1)).has_value();
  ::umask(mask);
  // Checked only after the mask is put back: a failed ASSERT leaves the test at once and would
  // carry the mask of 0 into later tests.
  ASSERT_TRUE(saved);
  struct stat st {};
  ASSERT_EQ(::stat((folder / "zuna.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StoreFiles, OnlyAnAbsentFileCountsAsMissing) {
  TempFolder folder;
  FileSystem& files = system_file_system();
  write_bytes(folder / "plain", "x");
  // A path through a file is not "not found".
  auto info = files.metadata(folder / "plain" / "zuna.json");
  // POSIX reports ENOTDIR for a path that leads through a regular file and ENOENT for a name that
  // is absent; the two must stay distinct kinds.
  ASSERT_FALSE(info);
  EXPECT_NE(info.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(files.metadata(folder / "absent").error().kind, IoErrorKind::NotFound);
}

TEST(StoreFiles, NewFoldersArePrivate) {
  TempFolder folder;
  ::umask(022);
  ASSERT_TRUE(system_file_system().create_folders(folder / "a" / ".zarvel"));
  struct stat st {};
  ASSERT_EQ(::stat((folder / "a" / ".zarvel").c_str(), &st), 0);
  // Under the mask 022 a folder made with the usual 0777 would end up as 0755, so 0700 shows that
  // a private mode was asked for.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // An existing folder is no error; a save asks for its folder each time, before anything else.
  EXPECT_TRUE(system_file_system().create_folders(folder / "a" / ".zarvel"));
}
#endif

}  // namespace
}  // namespace zuna::desktop
