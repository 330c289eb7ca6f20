/*
 * Converts between UTF-16 paths and UTF-8 text: the identity form keeps unpaired surrogates
 * distinct, the display form replaces them.
 */
#include <windows.h>

#include "platform/path_encoding.hpp"

#include "platform/wide_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {

std::string path_identity_bytes(const std::filesystem::path& path) {
  return utf16_to_generalized_utf8(as_utf16(path.native()));
}

std::string path_display_text(const std::filesystem::path& path) {
  return utf16_to_utf8_lossy(as_utf16(path.native()));
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(to_wide(text)); }

bool same_path_text(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::wstring& x = a.native();
  const std::wstring& y = b.native();
  // Lengths are passed explicitly, and TRUE ignores case. A failed comparison returns 0, not
  // CSTR_EQUAL, and so counts as different.
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace zuna::desktop
