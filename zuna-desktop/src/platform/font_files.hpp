#pragma once
// The screens' font files: where the system keeps them, and their reading.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.hpp"

namespace zuna::desktop {

// The font files the screens use, by family in order of preference: DejaVu
// Sans, its bold face and DejaVu Sans Mono; or Segoe UI, Tahoma and Arial,
// their bold faces, and Consolas and Courier New.
struct UiFontFiles {
  std::vector<std::filesystem::path> proportional;
  std::vector<std::filesystem::path> strong;
  std::vector<std::filesystem::path> monospace;
};
UiFontFiles ui_font_files();

// The first of the candidates that can be read; a file that is missing,
// empty or larger than any font is passed over. None when no file is left.
std::optional<std::string> read_first_font(FileSystem& files, std::span<const std::filesystem::path> candidates);

}  // namespace zuna::desktop
