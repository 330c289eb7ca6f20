#pragma once
// The look of the toolkit: colours for the theme, spacing and corner radii.
// The style is derived afresh from its unscaled base whenever the dark flag
// or the pixels per point (text scale or display scale) change, since
// scaling a scaled style would compound.

#include <imgui.h>

namespace zuna::desktop {

// The unscaled style for the dark flag.
ImGuiStyle app_style(bool dark);

// What the current style of a toolkit context was derived for.
struct AppliedLook {
  bool applied = false;
  bool dark = false;
  float scale = 0.0f;  // pixels per point
};

// Sets `dark_mode_active`, and the style of the current toolkit context the
// first time and whenever the flag or the pixels per point changed since.
void apply_theme(bool dark, AppliedLook& look);

}  // namespace zuna::desktop
