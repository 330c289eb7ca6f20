#pragma once
// The program's fonts for frames without a window: the UI tests and the
// benchmarks.

#include <imgui.h>

#include "ui/fonts.hpp"

namespace zuna::desktop::testing {

// Each family's first readable file, as the window reads them.
UiFontBytes read_ui_font_files();

// One atlas for the process with the program's fonts and the wiping
// allocator in place; each frame bakes it anew when the scale changed
// (`refresh_ui_fonts`), as the window does.
ImFontAtlas& shared_ui_font_atlas();

}  // namespace zuna::desktop::testing
