/*
 * Names one DejaVu file per family under a fixed folder, without checking that it exists.
 */
#include "platform/font_files.hpp"

namespace zuna::desktop {

UiFontFiles ui_font_files() {
  const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
  return {{folder / "DejaVuSans.ttf"}, {folder / "DejaVuSans-Bold.ttf"}, {folder / "DejaVuSansMono.ttf"}};
}

}  // namespace zuna::desktop
