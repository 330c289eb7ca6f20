/*
 * Converts UTF-8 into the wide strings that Windows calls take, and views wide strings as UTF-16
 * without copying, so such a view must not outlive its source.
 */
#pragma once
// UTF-16 texts of the Windows calls.
#ifdef _WIN32

#include <string>
#include <string_view>

#include "zuna/text.hpp"

namespace zuna::desktop {

inline std::wstring to_wide(std::string_view utf8) {
  const std::u16string text = utf8_to_utf16(utf8);
  return std::wstring(text.begin(), text.end());
}

inline std::u16string_view as_utf16(std::wstring_view wide) {
  return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

}  // namespace zuna::desktop

#endif
