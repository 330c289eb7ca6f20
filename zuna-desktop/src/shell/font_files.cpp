#include "shell/font_files.hpp"

#include <filesystem>

#include "files/appearance_prefs.hpp"
#include "platform/file_system.hpp"
#include "platform/platform.hpp"
#include "ui/allocator.hpp"

namespace zuna::desktop {
namespace {

std::optional<std::string> read_font(const std::filesystem::path& path) {
  constexpr std::uint64_t kLargestFontFile = 64u << 20;
  auto bytes = system_file_system().read_file(path, kLargestFontFile);
  if (!bytes || bytes->empty() || bytes->size() > kLargestFontFile) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

UiFontBytes read_ui_font_files() {
  const platform::UiFontFiles files = platform::ui_font_files();
  return {read_font(files.proportional), read_font(files.strong), read_font(files.monospace)};
}

}  // namespace zuna::desktop

namespace zuna::desktop {

ImFontAtlas& shared_ui_font_atlas() {
  // Baking every scale takes a while.
  static ImFontAtlas* atlas = [] {
    install_wiping_allocator();
    auto* built = IM_NEW(ImFontAtlas)();
    add_ui_fonts(*built, kScaleSteps, read_ui_font_files());
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    built->GetTexDataAsAlpha8(&pixels, &width, &height);
    finish_ui_fonts();
    return built;
  }();
  return *atlas;
}

}  // namespace zuna::desktop
