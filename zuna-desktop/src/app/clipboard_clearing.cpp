/*
 * Swaps a copied password for a notice; both functions share the caller's deadline, which the
 * second sets after a refusal so that the first tries again.
 */
#include "app/clipboard_clearing.hpp"

namespace zuna::desktop {

bool clear_clipboard_when_due(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                              Clipboard* clipboard) {
  // The deadline itself already counts as due.
  if (!clear_at || now < *clear_at) return false;
  if (clipboard && !clipboard->set_text(kClipboardClearedText)) return false;
  clear_at.reset();
  return true;
}

void replace_clipboard_now(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                           Clipboard* clipboard) {
  clear_at.reset();
  if (clipboard && !clipboard->set_text(kClipboardClearedText)) clear_at = now;
}

}  // namespace zuna::desktop
