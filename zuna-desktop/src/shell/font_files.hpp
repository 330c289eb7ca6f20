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

}  // namespace zuna::desktop
