#pragma once
// The screens' font files, read from where the system keeps them.

#include "ui/fonts.hpp"

namespace zuna::desktop {

// A file that is missing, empty or larger than any font is left out.
UiFontBytes read_ui_font_files();

}  // namespace zuna::desktop
