#pragma once
// The 64 × 64 picture of the window and the tray: a gold shield with a
// keyhole on a dark navy square with curved corners.

#include <array>
#include <cstdint>
#include <vector>

namespace zuna::desktop {

inline constexpr int kIconSize = 64;

// Rows top first, 4 bytes a pixel: red, green, blue, alpha, not
// premultiplied.
const std::array<std::uint8_t, kIconSize * kIconSize * 4>& window_icon_pixels();

// The same picture drawn at `size` × `size` pixels, in the same layout: the
// program's icon at the sizes the Windows shell shows.
std::vector<std::uint8_t> draw_shield_icon(int size);

}  // namespace zuna::desktop
