#pragma once
// The readers' names for the core's UTF-8 rules, and the display form of
// arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zuna/text.hpp"

namespace zuna::utf8 {

inline bool is_valid(std::string_view text) noexcept { return is_valid_utf8(text); }
inline bool is_valid(std::span<const std::uint8_t> bytes) noexcept {
  return is_valid_utf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The scalar value starting at `pos` of valid UTF-8; moves `pos` past it.
// An ill-formed byte gives U+FFFD and a step of one.
inline char32_t next(std::string_view text, std::size_t& pos) noexcept {
  std::uint32_t cp = 0;
  const std::size_t n = decode_utf8(text, pos, cp);
  pos += n == 0 ? 1 : n;
  return n == 0 ? U'\uFFFD' : cp;
}

// Bytes of the UTF-8 form of a scalar value, written to `out` (4 at most).
inline std::size_t encode(char32_t cp, char* out) noexcept { return encode_utf8(cp, out); }

inline bool is_white_space(char32_t cp) noexcept { return is_unicode_white_space(cp); }

// `text` (valid UTF-8) without white space at either end.
inline std::string_view trim_white_space(std::string_view text) noexcept { return trim_unicode_white_space(text); }

// Arbitrary bytes made safe to show: U+FFFD for each ill-formed sequence,
// control characters left out, cut to `max_chars` characters with "…".
std::string display_text(std::string_view bytes, std::size_t max_chars);

}  // namespace zuna::utf8
