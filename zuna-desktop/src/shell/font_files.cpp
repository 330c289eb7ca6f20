#include "shell/font_files.hpp"

#include <filesystem>

#include "platform/file_system.hpp"
#include "platform/platform.hpp"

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
