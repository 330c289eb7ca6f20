#pragma once
// Points and pixels. The Parts give sizes in points at 100 % on a 96-DPI
// display; one point is the text scale over 100 (the zoom factor) times the
// display's own scale (the monitor's content scale) pixels.

#include <imgui.h>

namespace zuna::desktop {

float zoom_factor() noexcept;
// False when the factor differs from the current one by no more than the
// single-precision epsilon, which leaves it unchanged.
bool set_zoom_factor(float factor) noexcept;

// The monitor's content scale: 1 at 96 DPI, 1.5 at 144 DPI.
float display_scale() noexcept;
// False, and unchanged, for the current scale or one that is not positive.
bool set_display_scale(float scale) noexcept;

// Pixels per point: the zoom factor times the display scale.
float pixels_per_point() noexcept;

inline float pt(float points) noexcept { return points * pixels_per_point(); }
inline ImVec2 pt(float x, float y) noexcept { return ImVec2(pt(x), pt(y)); }
// Pixels back to points.
inline float to_points(float pixels) noexcept { return pixels / pixels_per_point(); }

}  // namespace zuna::desktop
