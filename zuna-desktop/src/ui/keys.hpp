#pragma once
// Key presses that can be consumed: the first reader of a press in a frame
// takes it, and neither later readers nor the toolkit's own widgets see it
// again in that frame.

#include <cstdint>
#include <span>

namespace zuna::desktop {

enum class Key : std::uint8_t { Plus, Equals, Minus, Digit0, F, N, Escape, Enter, ArrowUp, ArrowDown };

enum class Modifiers : std::uint8_t {
  None,
  // Ctrl, without Alt: Ctrl+Alt is AltGr on Windows, which types characters.
  Command,
};

// True when the key was pressed (or repeated) in this frame with exactly
// these modifiers, Shift aside, and nobody consumed it before.
bool consume_key(Modifiers modifiers, Key key);

// The window backend's codes of a key, keypad twins included.
std::span<const int> key_codes(Key key);

}  // namespace zuna::desktop
