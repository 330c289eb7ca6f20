/*
 * Reads the program's font files and keeps the one ImGui atlas that every driver draws with.
 */
#include "support/windowless_fonts.hpp"

#include "platform/font_files.hpp"
#include "ui/allocator.hpp"

namespace zuna::desktop::testing {

UiFontBytes read_ui_font_files() {
  const UiFontFiles files = ui_font_files();
  FileSystem& system = system_file_system();
  return {read_first_font(system, files.proportional), read_first_font(system, files.strong),
          read_first_font(system, files.monospace)};
}

ImFontAtlas& shared_ui_font_atlas() {
  static ImFontAtlas* atlas = [] {
    // The allocator comes first, so that the atlas itself is allocated through it.
    install_wiping_allocator();
    set_ui_font_bytes(read_ui_font_files());
    return IM_NEW(ImFontAtlas)();
  }();
  return *atlas;
}

}  // namespace zuna::desktop::testing
