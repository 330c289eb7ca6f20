#include "shell/font_files.hpp"

#include <imgui.h>

#include "platform/platform.hpp"
#include "ui/allocator.hpp"

namespace zuna::desktop {

std::optional<std::string> read_first_font(FileSystem& files, std::span<const std::filesystem::path> candidates) {
  constexpr std::uint64_t kLargestFontFile = 64u << 20;
  for (const std::filesystem::path& path : candidates) {
    auto bytes = files.read_regular_file(path, kLargestFontFile);
    if (bytes && !bytes->empty() && bytes->size() <= kLargestFontFile) return std::move(*bytes);
  }
  return std::nullopt;
}

UiFontBytes read_ui_font_files() {
  const platform::UiFontFiles files = platform::ui_font_files();
  FileSystem& system = system_file_system();
  return {read_first_font(system, files.proportional), read_first_font(system, files.strong),
          read_first_font(system, files.monospace)};
}

ImFontAtlas& shared_ui_font_atlas() {
  static ImFontAtlas* atlas = [] {
    // Runs once, on the first call. The allocator has to be in place before IM_NEW, so that the
    // atlas is allocated through it.
    install_wiping_allocator();
    set_ui_font_bytes(read_ui_font_files());
    return IM_NEW(ImFontAtlas)();
  }();
  return *atlas;
}

}  // namespace zuna::desktop
