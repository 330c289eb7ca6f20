#pragma once
// The text scale from the keyboard: the frame reads Ctrl with Plus (or
// Equals), Minus and 0 and hands them to the settings' step; the zoom of the
// toolkit follows the App's scale in every frame.

namespace zuna::desktop {

struct App;

// Consumes the keys and steps the scale with them.
void apply_scale_shortcuts(App& app);

// Sets the toolkit's zoom factor from the App's scale.
void apply_zoom(const App& app);

}  // namespace zuna::desktop
