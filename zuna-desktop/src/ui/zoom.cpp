#include "ui/zoom.hpp"

#include <cfloat>
#include <cmath>

namespace zuna::desktop {
namespace {

float zoom = 1.0f;

}  // namespace

float zoom_factor() noexcept { return zoom; }

bool set_zoom_factor(float factor) noexcept {
  if (!(factor > 0.0f) || std::fabs(factor - zoom) <= FLT_EPSILON) return false;
  zoom = factor;
  return true;
}

}  // namespace zuna::desktop
