// Starting the bridge: the token, `bridge.json` and its removal at exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/bridge_file.hpp"
#include "bridge/bridge_start.hpp"
#include "support/bridge_peer.hpp"
#include "bridge/token.hpp"
#include "platform/process.hpp"
#include "support/test_support.hpp"
#include "zuna/random.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuna::desktop::bridge {
namespace {

using desktop::testing::read_bytes;
using desktop::testing::TempFolder;
using desktop::testing::write_bytes;
using testing::Peer;

// Capital letters are refused, so a token has just one accepted spelling.
bool is_token(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The decimal number at the front of `text`, taken off it.
std::optional<std::uint64_t> take_number(std::string_view& text) {
  // Nineteen digits at most: the largest such number, 9999999999999999999, still fits in 64 bits,
  // so the conversion below cannot overflow.
  std::size_t n = 0;
  while (n < text.size() && n < 19 && text[n] >= '0' && text[n] <= '9') ++n;
  // Without a leading digit the text is left as it was.
  if (n == 0) return std::nullopt;
  const std::uint64_t value = std::stoull(std::string(text.substr(0, n)));
  text.remove_prefix(n);
  return value;
}

// Moves past the expected text only when it is there; on a mismatch the view stays unchanged, and
// the caller gives up.
bool take(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

struct BridgeFileFields {
  std::uint64_t pid = 0;
  std::uint64_t port = 0;
  std::string token;
};

// Exactly {"pid":N,"port":P,"token":"T"}, nothing before or after.
std::optional<BridgeFileFields> parse_exact(std::string_view text) {
  BridgeFileFields fields;
  if (!take(text, R"({"pid":)")) return std::nullopt;
  auto pid = take_number(text);
  if (!pid || !take(text, R"(,"port":)")) return std::nullopt;
  auto port = take_number(text);
  // After the last key exactly 66 characters must remain: 64 of token, then the closing quote and
  // brace. This is what rules out a trailing newline or further keys.
  if (!port || !take(text, R"(,"token":")") || text.size() != 66 || !text.ends_with("\"}")) return std::nullopt;
  fields.pid = *pid;
  fields.port = *port;
  fields.token = std::string(text.substr(0, 64));
  return fields;
}

// A random source that has run dry. Code that can report failure gets false from try_fill; code
// that uses fill instead ends the test program, so a wrong choice cannot go unnoticed.
class FailingRandom final : public RandomSource {
 public:
  void fill(std::span<std::uint8_t>) override { std::abort(); }
  bool try_fill(std::span<std::uint8_t>) override { return false; }
};

// Swaps the random source for the length of a scope and puts the previous one back, even when an
// assertion leaves the test early. The given source must outlive it, so declare that one first.
class ScopedRandom {
 public:
  explicit ScopedRandom(RandomSource* source) : previous_(set_thread_random_source(source)) {}
  ~ScopedRandom() { set_thread_random_source(previous_); }

 private:
  RandomSource* previous_;
};

TEST(BridgeToken, SixtyFourLowerCaseHexDigitsFreshEachTime) {
  const std::string first = make_bridge_token().value();
  const std::string second = make_bridge_token().value();
  EXPECT_TRUE(is_token(first)) << first;
  EXPECT_TRUE(is_token(second)) << second;
  EXPECT_NE(first, second);

  FailingRandom failing;
  ScopedRandom scoped(&failing);
  EXPECT_FALSE(make_bridge_token());
}

TEST(BridgeToken, MatchesOnlyTheSameBytes) {
  const std::string token(64, 'c');
  // Differences at the very end and the very start are both tried, so a comparison that skips
  // either edge fails. The shorter and longer tokens cover a match on a mere prefix.
  std::string last = token;
  last.back() = 'd';
  std::string first = token;
  first.front() = 'd';
  EXPECT_TRUE(token_matches(token, token));
  EXPECT_FALSE(token_matches(token, last));
  EXPECT_FALSE(token_matches(token, first));
  EXPECT_FALSE(token_matches(token, token.substr(1)));
  EXPECT_FALSE(token_matches(token, token + "c"));
  EXPECT_FALSE(token_matches(token, ""));
}

TEST(BridgeStart, WritesTheFileAndServesItsTokenOnItsPort) {
  TempFolder folder;
  auto started = start_bridge(system_file_system(), folder.path());
  ASSERT_TRUE(started);
  ASSERT_TRUE(started->bridge_file);
  EXPECT_EQ(started->bridge_file->path(), folder / "bridge.json");

  const std::string text = read_bytes(folder / "bridge.json").value();
  const auto fields = parse_exact(text);
  ASSERT_TRUE(fields) << text;
  EXPECT_TRUE(is_token(fields->token)) << text;
  EXPECT_EQ(fields->pid, current_process_id());
  // The port must be real and fit in 16 bits before it is narrowed for the peer below.
  ASSERT_GT(fields->port, 0u);
  ASSERT_LE(fields->port, 65535u);
  Peer peer(static_cast<std::uint16_t>(fields->port));
  EXPECT_TRUE(peer.authenticate(fields->token));
  EXPECT_EQ(peer.exchange(R"({"type":"ping"})"), R"({"ok":true,"app":"zarvel"})");
  // The sending side lives on in the bridge for as long as it serves.
  EXPECT_FALSE(started->requests.disconnected());

#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat((folder / "bridge.json").c_str(), &st), 0);
  // Only the owner may read or write the file, since it holds the token.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif

  // A second start gets its own token.
  TempFolder other;
  // The first bridge is still running, so two of them live side by side with separate files.
  auto again = start_bridge(system_file_system(), other.path());
  ASSERT_TRUE(again && again->bridge_file);
  const auto other_fields = parse_exact(read_bytes(other / "bridge.json").value());
  ASSERT_TRUE(other_fields);
  EXPECT_NE(other_fields->token, fields->token);
}

// "Off" is a successful start without a file guard, not an error, so the program can go on without
// the bridge. A failed ASSERT here leaves only this helper, not the test that called it.
void expect_bridge_off(const std::expected<BridgeStart, std::string>& started) {
  ASSERT_TRUE(started);
  EXPECT_FALSE(started->bridge_file);
  // The request sender went: the GUI's intake finds the channel closed.
  EXPECT_TRUE(started->requests.disconnected());
}

TEST(BridgeStart, RandomFailureTurnsTheBridgeOffWithoutWritingAToken) {
  TempFolder folder;
  FailingRandom failing;
  ScopedRandom scoped(&failing);
  expect_bridge_off(start_bridge(system_file_system(), folder.path()));
  // Without a token there must be no file either, as a reader would take it for a running bridge.
  EXPECT_FALSE(read_bytes(folder / "bridge.json"));
}

TEST(BridgeStart, FileThatCannotBeWrittenTurnsTheBridgeOff) {
  TempFolder folder;
  desktop::testing::FaultyFileSystem files;
  files.fail_at = 1;
  expect_bridge_off(start_bridge(files, folder.path()));
  EXPECT_FALSE(read_bytes(folder / "bridge.json"));
}

TEST(BridgeStart, AcceptThreadThatCannotStartIsAStartFailure) {
  TempFolder folder;
  BridgeOptions options;
  // Refuses the accept thread itself. Unlike a missing token or file, this comes back as an error,
  // and no bridge file may remain.
  options.hooks.start_thread = [](std::move_only_function<void()>) { return false; };
  auto started = start_bridge(system_file_system(), folder.path(), options);
  ASSERT_FALSE(started);
  EXPECT_FALSE(read_bytes(folder / "bridge.json"));
}

#ifndef _WIN32
TEST(BridgeStart, PlantedLinkIsNotFollowed) {
  TempFolder folder;
  write_bytes(folder / "elsewhere", "untouched");
  ASSERT_EQ(::symlink((folder / "elsewhere").c_str(), (folder / "bridge.json").c_str()), 0);
  // The start gives up at the link: its target keeps its bytes, and the link itself is neither
  // replaced nor removed.
  expect_bridge_off(start_bridge(system_file_system(), folder.path()));
  EXPECT_EQ(read_bytes(folder / "elsewhere"), "untouched");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "bridge.json"));
}

TEST(BridgeStart, ReadOnlyDataFolderLeavesTheBridgeOff) {
  // The permission bits do not hold root back, so the write would succeed and the test would fail
  // for no fault of the bridge.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  expect_bridge_off(start_bridge(system_file_system(), folder.path()));
}
#endif

TEST(BridgeFileGuard, RemovesOnlyAFileThatNamesThisProcess) {
  // The id is passed in, so the table can use a fixed number instead of the real process id.
  const std::uint32_t own = 4242;
  struct Case {
    std::string name;
    std::optional<std::string> content;  // none: no file at all
    bool removed;
  };
  // The content is judged as JSON, so spacing and key order do not matter, but the id must be a
  // whole number equal to ours. Everything else leaves the file in place.
  const std::vector<Case> cases = {
      {"own pid", R"({"pid":4242,"port":5,"token":"t"})", true},
      {"own pid with spaces, keys in another order", R"( { "token" : "t", "pid" : 4242 } )", true},
      {"another process", R"({"pid":4243,"port":5,"token":"t"})", false},
      {"pid as a string", R"({"pid":"4242","port":5,"token":"t"})", false},
      {"negative pid", R"({"pid":-4242})", false},
      {"fractional pid", R"({"pid":4242.5})", false},
      {"no pid", R"({"port":5,"token":"t"})", false},
      {"not an object", R"([4242])", false},
      {"not JSON", "pid=4242", false},
      {"missing", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto path = folder / "bridge.json";
    if (c.content) write_bytes(path, *c.content);
    BridgeFileGuard guard(system_file_system(), path);
    remove_bridge_file(guard, own);
    // The guard forgets its path in every case, also when the file was left or was never there.
    EXPECT_TRUE(guard.path().empty());
    // A file is expected afterwards only if there was one and it was not ours to remove.
    EXPECT_EQ(std::filesystem::exists(path), c.content && !c.removed);
    // Released once: a second call, and the guard's end, do nothing.
    if (c.content) write_bytes(path, *c.content);
    // For the cases naming our id, the file written again would be removed if the guard had kept
    // its path.
    remove_bridge_file(guard, own);
    EXPECT_EQ(std::filesystem::exists(path), c.content.has_value());
  }
}

}  // namespace
}  // namespace zuna::desktop::bridge
