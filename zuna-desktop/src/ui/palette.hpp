#pragma once
// The program's colours, a light and a dark value for each role, and the
// process-wide flag that chooses between them. Every painter reads the flag
// afresh in every frame; only the theme step writes it.

#include <cstdint>

#include <imgui.h>

namespace zuna::desktop {

enum class Tone : std::uint8_t {
  PanelBackground,
  CardFill,
  Hover,  // also the header band of tables
  Border,
  StrongBorder,
  MainText,
  MutedText,
  PrimaryFill,
  PrimaryBorder,
  Accent,
  AccentTint,
  Success,
  SuccessTint,
  Warning,
  WarningTint,
  Danger,
  DangerTint,
  SidePanelBackground,
  SidePanelSelected,
  SidePanelText,
  SidePanelMuted,
};

// An opaque colour from #RRGGBB.
constexpr ImU32 rgb(std::uint32_t hex) noexcept {
  return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 0xFF);
}
// White with straight alpha 0..255.
constexpr ImU32 white_alpha(std::uint8_t alpha) noexcept { return IM_COL32(255, 255, 255, alpha); }
inline constexpr ImU32 kWhite = IM_COL32_WHITE;

ImU32 tone_colour(Tone tone, bool dark) noexcept;

// 1 while the dark colours are in use; 0 at start.
bool dark_mode_active() noexcept;
void set_dark_mode_active(bool dark) noexcept;

// The colour of the role in the theme now in use.
inline ImU32 tone_colour(Tone tone) noexcept { return tone_colour(tone, dark_mode_active()); }

}  // namespace zuna::desktop
