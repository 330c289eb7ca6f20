/*
 * Drives the clipboard clearing with hand-picked times in place of a real clock. The optional
 * deadline is the state carried between calls: a due call or a lock empties it once nothing is
 * left to replace, and a refused write keeps it for the next try. The recording clipboard shows
 * which writes got through.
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

// The first deadline is 100 s + 30 s = 130 s, and reaching it exactly counts as due. With the
// deadline gone, the call at 200 s writes nothing more.
TEST(ClipboardClearing, ReplacesThePasswordWhenTheDeadlineComes) {
  RecordingClipboard clipboard;
  clipboard.holds_ours = true;
  std::optional<std::chrono::nanoseconds> clear_at = 100s + kClipboardClearDelay;
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 129s, &clipboard));
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 130s, &clipboard));
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{std::string(kClipboardClearedText)});
  EXPECT_FALSE(clear_at);
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 200s, &clipboard));
  EXPECT_EQ(clipboard.texts.size(), 1u);
}

// Two refusals use up the calls at 30 s and 30.5 s. The deadline stays at 30 s instead of moving
// on, so the next call is due at once.
TEST(ClipboardClearing, AFailedReplacementKeepsTheDeadlineUntilItSucceeds) {
  RecordingClipboard clipboard;
  clipboard.holds_ours = true;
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
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 31s, nullptr));
  EXPECT_FALSE(clear_at);
}

TEST(ClipboardClearing, ALockReplacesAtOnceAndRetriesWhatFailed) {
  RecordingClipboard clipboard;
  clipboard.holds_ours = true;
  clipboard.refusals = 1;
  std::optional<std::chrono::nanoseconds> clear_at;
  // A lock without a deadline still tries to replace; the refusal sets the deadline to the current
  // time, 50 s, so the next check retries.
  replace_clipboard_now(clear_at, 50s, &clipboard);
  EXPECT_EQ(clear_at, 50s);
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 50500ms, &clipboard));
  EXPECT_EQ(clipboard.texts.size(), 1u);

  clear_at = 80s;
  replace_clipboard_now(clear_at, 60s, &clipboard);
  EXPECT_FALSE(clear_at);
  EXPECT_EQ(clipboard.texts.size(), 2u);
}

// The user copied something in another program after the password: the
// clearing and the lock leave it there and only forget the copy.
TEST(ClipboardClearing, WhatAnotherProgramPutThereSinceStays) {
  RecordingClipboard clipboard;
  ASSERT_TRUE(clipboard.set_password("portal-şifresi"));
  clipboard.holds_ours = false;
  std::optional<std::chrono::nanoseconds> clear_at = 30s;
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 29s, &clipboard));
  // The password is off the clipboard all the same, as the notice says.
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 30s, &clipboard));
  EXPECT_FALSE(clear_at);

  clear_at = 80s;
  replace_clipboard_now(clear_at, 60s, &clipboard);
  EXPECT_FALSE(clear_at);
  // With no copy of ours left, a further lock must not set a new deadline.
  replace_clipboard_now(clear_at, 61s, &clipboard);
  EXPECT_FALSE(clear_at);
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{"portal-şifresi"});
}

}  // namespace
}  // namespace zuna::desktop
