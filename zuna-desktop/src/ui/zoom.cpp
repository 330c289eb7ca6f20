/*
 * Keeps the two scale factors behind the point-to-pixel conversions as globals of the process,
 * both changed through one shared check.
 */
#include "ui/zoom.hpp"

#include <cfloat>
#include <cmath>

namespace zuna::desktop {
namespace {

float zoom = 1.0f;
float display = 1.0f;

bool set_scale(float& scale, float value) noexcept {
  // Written as a negated comparison so that NaN is refused along with zero and negatives.
  if (!(value > 0.0f) || std::fabs(value - scale) <= FLT_EPSILON) return false;
  scale = value;
  return true;
}

}  // namespace

float zoom_factor() noexcept { return zoom; }
bool set_zoom_factor(float factor) noexcept { return set_scale(zoom, factor); }

float display_scale() noexcept { return display; }
bool set_display_scale(float scale) noexcept { return set_scale(display, scale); }

float pixels_per_point() noexcept { return zoom * display; }

}  // namespace zuna::desktop
