/*
 * Checks the deadline that removes a copied password from the clipboard. The caller keeps the
 * deadline as an optional time and passes in the current time, so no test waits. An empty deadline
 * means that nothing is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clipboard_clearing.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::RecordingClipboard;

TEST(ClipboardClearing, ReplacesThePasswordWhenTheDeadlineComes) {
  RecordingClipboard clipboard;
  // 100 s + 30 s = 130 s: one second earlier nothing happens, at 130 s exactly the text is
  // replaced.
  std::optional<std::chrono::nanoseconds> clear_at = 100s + kClipboardClearDelay;
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 129s, &clipboard));
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 130s, &clipboard));
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{std::string(kClipboardClearedText)});
  EXPECT_FALSE(clear_at);
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 200s, &clipboard));
  EXPECT_EQ(clipboard.texts.size(), 1u);
}

TEST(ClipboardClearing, AFailedReplacementKeepsTheDeadlineUntilItSucceeds) {
  RecordingClipboard clipboard;
  // The next two writes fail. The deadline stays as it was, so each later frame tries again.
  clipboard.refusals = 2;
  std::optional<std::chrono::nanoseconds> clear_at = 30s;
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 30s, &clipboard));
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 30500ms, &clipboard));
  EXPECT_EQ(clear_at, 30s);
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 31s, &clipboard));
  EXPECT_FALSE(clear_at);
  EXPECT_EQ(clipboard.texts.size(), 1u);
}

TEST(ClipboardClearing, WithoutAClipboardTheDeadlineStillPasses) {
  std::optional<std::chrono::nanoseconds> clear_at = 30s;
  // Counts as done, or the deadline would stay set for good.
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 31s, nullptr));
  EXPECT_FALSE(clear_at);
}

TEST(ClipboardClearing, ALockReplacesAtOnceAndRetriesWhatFailed) {
  RecordingClipboard clipboard;
  clipboard.refusals = 1;
  std::optional<std::chrono::nanoseconds> clear_at;
  replace_clipboard_now(clear_at, 50s, &clipboard);
  // The failed write leaves a deadline of now, which the next frame picks up.
  EXPECT_EQ(clear_at, 50s);
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 50500ms, &clipboard));
  EXPECT_EQ(clipboard.texts.size(), 1u);

  clear_at = 80s;
  replace_clipboard_now(clear_at, 60s, &clipboard);
  // A success also drops the deadline that was still pending.
  EXPECT_FALSE(clear_at);
  EXPECT_EQ(clipboard.texts.size(), 2u);
}

}  // namespace
}  // namespace zuna::desktop
