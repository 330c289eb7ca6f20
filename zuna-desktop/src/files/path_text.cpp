/*
 * Small path helpers built on the platform's conversions between paths and UTF-8 text.
 */
#include "files/path_text.hpp"

namespace zuna::desktop {

std::string file_name_display_text(const std::filesystem::path& path) {
  return path_display_text(path.filename());
}

std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension) {
  std::filesystem::path out = path;
  // The dot is added here, so pass "json.bak"; ".json.bak" would give "zuna..json.bak".
  out.replace_extension(path_from_utf8(std::string(".") + std::string(extension)));
  return out;
}

}  // namespace zuna::desktop
