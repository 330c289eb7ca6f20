/*
 * Checks how a copied password is replaced on the clipboard once its deadline passes. The deadline
 * is an optional time owned by the caller: a finished replacement empties it, a failed one leaves
 * it set so that the next call tries again. Times are passed in as plain values, so nothing here
 * waits. A fake clipboard records accepted texts and can refuse a set number of writes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard.hpp"
#include "clipboard_clearing.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;

// Refuses the first `refusals` writes, as a clipboard another program holds.
struct BusyClipboard {
  int refusals = 0;
  std::vector<std::string> texts;
  ClipboardWrite write() {
    // The returned function points back to this object, which must therefore outlive it and stay
    // in place.
    return [this](std::string_view text) {
      if (refusals > 0) {
        --refusals;
        return false;
      }
      texts.emplace_back(text);
      return true;
    };
  }
};

TEST(ClipboardClearing, ReplacesThePasswordWhenTheDeadlineComes) {
  BusyClipboard clipboard;
  const ClipboardWrite write = clipboard.write();
  // The due time works out at 130 s: nothing may happen at 129 s.
  std::optional<std::chrono::nanoseconds> clear_at = 100s + kClipboardClearDelay;
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 129s, &write));
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 130s, &write));
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{std::string(kClipboardClearedText)});
  EXPECT_FALSE(clear_at);
  // With the deadline gone, later calls do nothing, so text copied since then is left alone.
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 200s, &write));
  EXPECT_EQ(clipboard.texts.size(), 1u);
}

TEST(ClipboardClearing, AFailedReplacementKeepsTheDeadlineUntilItSucceeds) {
  // Two refusals use up the calls at 30 s and 30.5 s; the one at 31 s succeeds.
  BusyClipboard clipboard{2, {}};
  const ClipboardWrite write = clipboard.write();
  std::optional<std::chrono::nanoseconds> clear_at = 30s;
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 30s, &write));
  EXPECT_FALSE(clear_clipboard_when_due(clear_at, 30500ms, &write));
  EXPECT_EQ(clear_at, 30s);
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 31s, &write));
  EXPECT_FALSE(clear_at);
  EXPECT_EQ(clipboard.texts.size(), 1u);
}

TEST(ClipboardClearing, WithoutAClipboardTheDeadlineStillPasses) {
  std::optional<std::chrono::nanoseconds> clear_at = 30s;
  // Without a clipboard there is nothing to retry, so the deadline is dropped.
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 31s, nullptr));
  EXPECT_FALSE(clear_at);
}

TEST(ClipboardClearing, ALockReplacesAtOnceAndRetriesWhatFailed) {
  BusyClipboard clipboard{1, {}};
  const ClipboardWrite write = clipboard.write();
  std::optional<std::chrono::nanoseconds> clear_at;
  replace_clipboard_now(clear_at, 50s, &write);
  // The refused write leaves the current time as the deadline, so the next regular check is
  // already due.
  EXPECT_EQ(clear_at, 50s);
  EXPECT_TRUE(clear_clipboard_when_due(clear_at, 50500ms, &write));
  EXPECT_EQ(clipboard.texts.size(), 1u);

  // A replacement that succeeds at 60 s also cancels the deadline still pending for 80 s.
  clear_at = 80s;
  replace_clipboard_now(clear_at, 60s, &write);
  EXPECT_FALSE(clear_at);
  EXPECT_EQ(clipboard.texts.size(), 2u);
}

}  // namespace
}  // namespace zuna::desktop
