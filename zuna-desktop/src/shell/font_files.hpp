#pragma once
// The screens' font files, read from where the system keeps them.

#include "ui/fonts.hpp"

namespace zuna::desktop {

// A file that is missing, empty or larger than any font is left out.
UiFontBytes read_ui_font_files();

// Frames without a window (the UI tests, the benchmarks): the fonts baked
// at every scale once for the process, with the wiping allocator in place.
ImFontAtlas& shared_ui_font_atlas();

}  // namespace zuna::desktop
