#include "ui/palette.hpp"

#include <array>

namespace zuna::desktop {
namespace {

struct Pair {
  std::uint32_t dark;
  std::uint32_t light;
};

// In the order of Tone.
constexpr std::array<Pair, 21> kPalette{{
    {0x0B1526, 0xEEF2F8},  // panel background
    {0x111F36, 0xFFFFFF},  // card fill
    {0x172844, 0xF1F5FA},  // hover and header band
    {0x23354F, 0xD5DDE8},  // border
    {0x355070, 0xB4C0D0},  // strong border
    {0xE6ECF5, 0x0F1F38},  // main text
    {0x93A4BC, 0x51627A},  // muted text
    {0x2563EB, 0x2563EB},  // primary fill
    {0x1D4ED8, 0x1D4ED8},  // primary border
    {0x5B95F7, 0x1D4ED8},  // accent
    {0x16294B, 0xE3ECFD},  // accent tint
    {0x5FBF8B, 0x166534},  // success
    {0x14291F, 0xE1F3E8},  // success tint
    {0xE0A94A, 0xA14A08},  // warning
    {0x2D2412, 0xFDF0D5},  // warning tint
    {0xF08A85, 0xB91C1C},  // danger
    {0x301A1C, 0xFDE6E6},  // danger tint
    {0x0A1220, 0x0F1F38},  // side panel background
    {0x16294B, 0x182D4F},  // side panel selected row
    {0xB7C4D9, 0xC9D6E8},  // side panel text
    {0x7186A6, 0x8FA4C2},  // side panel muted text
}};

std::uint8_t dark_mode = 0;

}  // namespace

ImU32 tone_colour(Tone tone, bool dark) noexcept {
  const Pair& pair = kPalette[static_cast<std::size_t>(tone)];
  return rgb(dark ? pair.dark : pair.light);
}

bool dark_mode_active() noexcept { return dark_mode != 0; }
void set_dark_mode_active(bool dark) noexcept { dark_mode = dark ? 1 : 0; }

}  // namespace zuna::desktop
