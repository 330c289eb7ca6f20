#pragma once
// The settings page's actions: theme, text scale (also its keyboard step),
// idle-lock period and the start with Windows. None of them writes an audit event.

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/appearance_prefs.hpp"

namespace zuna::desktop {

struct App;

// The segments of each row, in their order.
inline constexpr std::array<Theme, 3> kThemeChoices{Theme::System, Theme::Light, Theme::Dark};
inline constexpr std::array<std::uint64_t, 3> kAutoLockChoices{300, 600, 1800};

// The segment each row shows as chosen.
std::size_t theme_segment(Theme theme) noexcept;
std::size_t text_scale_segment(std::uint32_t percent) noexcept;
std::size_t auto_lock_segment(std::uint64_t seconds) noexcept;

// Takes effect at once; `tema` is stored in `ayar.json` beside its other
// keys, and a failed write keeps the theme for the run.
void choose_theme(App& app, Theme theme);
// One of the scale steps; stored as `olcek`.
void choose_text_scale(App& app, std::uint32_t percent);

// The text scale's keys pressed in a frame: Ctrl with Plus (or Equals),
// Minus and 0.
struct ScaleKeys {
  bool zero = false;
  bool plus = false;  // Plus, or Equals
  bool minus = false;
};

// 0 wins over Plus, Plus over Minus; a scale between steps is snapped first.
std::uint32_t scale_after_keys(std::uint32_t current, ScaleKeys keys);

// The keys' step through 90, 100, 115 and 130 percent; a new scale is stored
// as `olcek`, and when that fails it still holds for this run.
void step_text_scale(App& app, ScaleKeys keys);
// 300, 600 or 1800; a loaded vault's idle clock starts again with the new
// limit. Kept in memory only.
void choose_auto_lock(App& app, std::uint64_t seconds);

// The start-up entry's state, read once per run; any failure reads as off.
bool autostart_state(App& app);
// Writes or removes the entry; on failure the state stays as it was.
void set_autostart(App& app, bool on);

}  // namespace zuna::desktop
