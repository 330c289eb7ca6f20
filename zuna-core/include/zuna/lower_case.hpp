#pragma once
// Lower-casing as Unicode defines it for every language alike (its full
// default mapping, without the Turkish or Lithuanian rules): "I" becomes
// "i", and "İ" becomes "i" followed by U+0307 COMBINING DOT ABOVE. Bytes
// that are not well-formed UTF-8 are kept as they are.

#include <string>
#include <string_view>

namespace zuna {

char32_t lower_case_scalar(char32_t c) noexcept;

// Appends the lower-cased text to `out`, so a caller can reuse one buffer.
void append_lower_case(std::string& out, std::string_view text);

inline std::string to_lower_case(std::string_view text) {
  std::string out;
  append_lower_case(out, text);
  return out;
}

}  // namespace zuna
