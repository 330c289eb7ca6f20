/*
 * Both functions work on the caller's deadline, where an empty one means that no replacement is
 * pending.
 */
#include "clipboard_clearing.hpp"

#include "clipboard.hpp"

namespace zuna::desktop {

bool clear_clipboard_when_due(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                              const ClipboardWrite* clipboard) {
  if (!clear_at || now < *clear_at) return false;
  // A refused write returns before the reset, which keeps the deadline for another try.
  if (clipboard && !(*clipboard)(kClipboardClearedText)) return false;
  clear_at.reset();
  return true;
}

void replace_clipboard_now(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                           const ClipboardWrite* clipboard) {
  clear_at.reset();
  // A deadline equal to `now` is already due, because the frame's step waits only while `now` is
  // smaller.
  if (clipboard && !(*clipboard)(kClipboardClearedText)) clear_at = now;
}

}  // namespace zuna::desktop
