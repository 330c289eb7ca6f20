#pragma once
// Replacing a copied password on the clipboard: 30 s after the copy, at
// once on a lock, and at exit. Only what this program put there is
// replaced: what the user copied since in another program stays, and the
// copy is just forgotten. A replacement that fails is tried again on the
// next frames; the deadline stays until it succeeds.

#include <chrono>
#include <optional>
#include <string_view>

#include "app/clipboard.hpp"

namespace zuna::desktop {

inline constexpr std::chrono::seconds kClipboardClearDelay{30};
inline constexpr std::string_view kClipboardClearedNotice = "Panodaki şifre temizlendi.";

// Replaces the clipboard's text while it still holds this program's own.
// False only when the system refused; no clipboard is nothing to replace.
bool replace_own_clipboard_text(Clipboard* clipboard);

// The frame's step. True when the password was replaced in this frame (or
// there is no clipboard to replace it on), so the info line says so.
bool clear_clipboard_when_due(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                              Clipboard* clipboard);

// On a lock: the clipboard is replaced whether or not a password is pending,
// as long as it holds this program's text.
// When that fails, the deadline becomes `now`, so the frames keep trying.
void replace_clipboard_now(std::optional<std::chrono::nanoseconds>& clear_at, std::chrono::nanoseconds now,
                           Clipboard* clipboard);

}  // namespace zuna::desktop
