/*
 * Replaces this program's own clipboard text at a deadline or at once, and keeps the deadline
 * while the system refuses.
 */
#include "app/clipboard_clearing.hpp"

namespace zuna::desktop {

bool replace_own_clipboard_text(Clipboard* clipboard) {
  // The order matters: null is ruled out first, and text from another program counts as done
  // without being overwritten.
  return !clipboard || !clipboard->holds_own_text() || clipboard->set_text(kClipboardClearedText);
}

bool clear_clipboard_when_due(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                              Clipboard* clipboard) {
  if (!clear_at || now < *clear_at) return false;
  if (!replace_own_clipboard_text(clipboard)) return false;
  clear_at.reset();
  return true;
}

void replace_clipboard_now(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                           Clipboard* clipboard) {
  clear_at.reset();
  if (!replace_own_clipboard_text(clipboard)) clear_at = now;
}

}  // namespace zuna::desktop
