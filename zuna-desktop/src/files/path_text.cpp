#include "path_text.hpp"

#include "utf_text.hpp"

namespace zuna::desktop {
namespace {

#ifdef _WIN32
std::u16string_view utf16_of(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return {reinterpret_cast<const char16_t*>(native.data()), native.size()};
}
#endif

}  // namespace

std::string path_identity_bytes(const std::filesystem::path& path) {
#ifdef _WIN32
  return utf16_to_generalized_utf8(utf16_of(path));
#else
  return path.native();
#endif
}

std::string path_display_text(const std::filesystem::path& path) {
#ifdef _WIN32
  return utf16_to_utf8_lossy(utf16_of(path));
#else
  return utf8_lossy(path.native());
#endif
}

std::string file_name_display_text(const std::filesystem::path& path) {
  return path_display_text(path.filename());
}

std::filesystem::path path_from_utf8(std::string_view text) {
#ifdef _WIN32
  const std::u16string wide = utf8_to_utf16(text);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(std::string(text));
#endif
}

std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension) {
  std::filesystem::path out = path;
  out.replace_extension(path_from_utf8(std::string(".") + std::string(extension)));
  return out;
}

}  // namespace zuna::desktop
