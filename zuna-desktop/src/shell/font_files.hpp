#pragma once
// The screens' font files, read from where the system keeps them.

#include <filesystem>
#include <span>

#include "platform/file_system.hpp"
#include "ui/fonts.hpp"

namespace zuna::desktop {

// The first of the candidates that can be read; a file that is missing,
// empty or larger than any font is passed over. None when no file is left.
std::optional<std::string> read_first_font(FileSystem& files, std::span<const std::filesystem::path> candidates);

// Each family's first readable file.
UiFontBytes read_ui_font_files();

// Frames without a window (the UI tests, the benchmarks): one atlas for the
// process with the program's fonts and the wiping allocator in place; each
// frame bakes it anew when the scale changed (`refresh_ui_fonts`), as the
// window does.
ImFontAtlas& shared_ui_font_atlas();

}  // namespace zuna::desktop
