#pragma once
// The text scale from the keyboard: Ctrl with Plus (or Equals), Minus and 0
// step it through 90, 100, 115 and 130 percent and store it; the zoom of the
// toolkit follows the App's scale in every frame.

#include <cstdint>

namespace zuna::desktop {

struct App;

struct ScaleKeys {
  bool zero = false;
  bool plus = false;  // Plus, or Equals
  bool minus = false;
};

// 0 wins over Plus, Plus over Minus; a scale between steps is snapped first.
std::uint32_t scale_after_keys(std::uint32_t current, ScaleKeys keys);

// Consumes the keys; a new scale is stored in `ayar.json`, and when that
// fails it still holds for this run.
void apply_scale_shortcuts(App& app);

// Sets the toolkit's zoom factor from the App's scale.
void apply_zoom(const App& app);

}  // namespace zuna::desktop
