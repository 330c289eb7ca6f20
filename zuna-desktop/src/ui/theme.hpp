#pragma once
// The look of the toolkit: colours for the theme, spacing and corner radii.
// The style is derived afresh from its unscaled base whenever the dark flag
// or the zoom changes, since scaling a scaled style would compound.

#include <optional>

#include <imgui.h>

#include "appearance_prefs.hpp"

namespace zuna::desktop {

// Whether the operating system uses a dark theme; none when it does not say.
std::optional<bool> system_uses_dark_theme();

// The unscaled style for the dark flag.
ImGuiStyle app_style(bool dark);

// What the current style of a toolkit context was derived for.
struct AppliedLook {
  bool applied = false;
  bool dark = false;
  float zoom = 0.0f;
};

// Sets `dark_mode_active` for the theme, and the style of the current
// toolkit context the first time and whenever the flag or the zoom changed
// since. `system_dark` is what the system reports.
void apply_theme(Theme theme, std::optional<bool> system_dark, AppliedLook& look);

}  // namespace zuna::desktop
