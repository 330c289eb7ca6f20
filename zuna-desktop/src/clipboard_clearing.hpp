#pragma once
// Replacing a copied password on the clipboard: 30 s after the copy, and at
// once on a lock. A replacement that fails is tried again on the next
// frames; the deadline stays until it succeeds.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace zuna::desktop {

inline constexpr std::chrono::seconds kClipboardClearDelay{30};
inline constexpr std::string_view kClipboardClearedNotice = "Panodaki şifre temizlendi.";

// Writes the clipboard's text; false when the system refused.
using ClipboardWrite = std::function<bool(std::string_view text)>;

// The frame's step. True when the password was replaced in this frame (or
// there is no clipboard to replace it on), so the info line says so.
bool clear_clipboard_when_due(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                              const ClipboardWrite* clipboard);

// On a lock: the clipboard is replaced whether or not a password is pending.
// When that fails, the deadline becomes `now`, so the frames keep trying.
void replace_clipboard_now(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                           const ClipboardWrite* clipboard);

}  // namespace zuna::desktop
