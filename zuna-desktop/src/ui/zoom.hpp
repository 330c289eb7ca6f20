#pragma once
// The zoom factor: the text scale over 100. The Parts give sizes in points;
// one point is `zoom_factor()` pixels.

#include <imgui.h>

namespace zuna::desktop {

float zoom_factor() noexcept;
// False when the factor differs from the current one by no more than the
// single-precision epsilon, which leaves it unchanged.
bool set_zoom_factor(float factor) noexcept;

inline float pt(float points) noexcept { return points * zoom_factor(); }
inline ImVec2 pt(float x, float y) noexcept { return ImVec2(pt(x), pt(y)); }
// Pixels back to points.
inline float to_points(float pixels) noexcept { return pixels / zoom_factor(); }

}  // namespace zuna::desktop
