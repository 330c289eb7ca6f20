/*
 * Draws the icon from geometry instead of loading a picture. Each pixel takes 16 sample points,
 * mapped to the 64-unit grid, and the shape tests tell whether a point lies in the square, on the
 * shield's outline or in the keyhole. The counts give the alpha and the mix of gold and navy. The
 * 64-pixel picture is drawn once and kept, while draw_shield_icon draws anew at each call.
 */
#include "shell/window_icon.hpp"

#include <algorithm>
#include <cmath>

namespace zuna::desktop {
namespace {

constexpr int kSamples = 4;  // per axis, for smooth edges

bool inside_rounded_square(double x, double y) {
  constexpr double kRadius = 12;
  // Distances to the inner square from 12 to 52, zero within it, so that only the corners are cut.
  // The point (2, 2) gives 10 and 10, and 200 > 144 puts it outside.
  const double dx = std::max({kRadius - x, x - (kIconSize - kRadius), 0.0});
  const double dy = std::max({kRadius - y, y - (kIconSize - kRadius), 0.0});
  return dx * dx + dy * dy <= kRadius * kRadius;
}

// A shield with straight sides from y = top to y = 34 and a curved point at
// the bottom, shrunk by `inset`.
bool inside_shield(double x, double y, double inset) {
  const double top = 10 + inset, shoulder = 34, tip = 56 - inset, half = 18 - inset;
  if (y < top || y > tip) return false;
  const double dx = std::abs(x - 32);
  if (y <= shoulder) return dx <= half;
  // t runs from 0 at the shoulder to 1 at the tip, so the half width follows an ellipse: without
  // inset, y = 45 gives t = 0.5 and about 15.6.
  const double t = (y - shoulder) / (tip - shoulder);
  return dx <= half * std::sqrt(std::max(0.0, 1 - t * t));
}

bool inside_keyhole(double x, double y) {
  const double dx = x - 32, dy = y - 28;
  if (dx * dx + dy * dy <= 5.0 * 5.0) return true;
  // The slot widens downwards.
  return y >= 28 && y <= 41 && std::abs(dx) <= 1.8 + (y - 28) * 0.12;
}

}  // namespace

std::vector<std::uint8_t> draw_shield_icon(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  // The shapes are laid out on the 64-pixel grid.
  const double unit = static_cast<double>(kIconSize) / size;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int covered = 0, gold = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 × 4 division of the pixel. At size 32 a pixel is 2
          // units wide, and its first sample lies 0.25 units in.
          const double x = (px + (sx + 0.5) / kSamples) * unit, y = (py + (sy + 0.5) / kSamples) * unit;
          if (!inside_rounded_square(x, y)) continue;
          ++covered;
          const bool outline = inside_shield(x, y, 0) && !inside_shield(x, y, 4);
          if (outline || inside_keyhole(x, y)) ++gold;
        }
      }
      // The share is taken of the covered samples, not of all 16, so that transparency goes into
      // the alpha alone. With 8 covered and 4 gold, the mix is half and the alpha 128.
      const double g = covered ? static_cast<double>(gold) / covered : 0;
      // The gold deepens from #CE9931 at the top to #B98A2F at the bottom.
      const double t = size > 1 ? static_cast<double>(py) / (size - 1) : 0.0;
      const double gold_rgb[3] = {0xCE + (0xB9 - 0xCE) * t, 0x99 + (0x8A - 0x99) * t, 0x31 + (0x2F - 0x31) * t};
      const double navy_rgb[3] = {0x12, 0x16, 0x1D};
      std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)) * 4];
      for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<std::uint8_t>(std::lround(navy_rgb[c] + (gold_rgb[c] - navy_rgb[c]) * g));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  }
  return pixels;
}

const std::array<std::uint8_t, kIconSize * kIconSize * 4>& window_icon_pixels() {
  static const auto pixels = [] {
    std::array<std::uint8_t, kIconSize * kIconSize * 4> icon{};
    const std::vector<std::uint8_t> drawn = draw_shield_icon(kIconSize);
    std::copy(drawn.begin(), drawn.end(), icon.begin());
    return icon;
  }();
  return pixels;
}

}  // namespace zuna::desktop
