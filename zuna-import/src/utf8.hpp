#pragma once
// UTF-8 checks and conversions the readers share.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zuna::utf8 {

bool is_valid(std::span<const std::uint8_t> bytes) noexcept;
inline bool is_valid(std::string_view text) noexcept {
  return is_valid({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The scalar value starting at `pos` of valid UTF-8; moves `pos` past it.
char32_t next(std::string_view text, std::size_t& pos) noexcept;

// Bytes of the UTF-8 form of a scalar value, written to `out` (4 at most).
std::size_t encode(char32_t cp, char* out) noexcept;

// The Unicode White_Space property.
bool is_white_space(char32_t cp) noexcept;

// `text` (valid UTF-8) without white space at either end.
std::string_view trim_white_space(std::string_view text) noexcept;

// Arbitrary bytes made safe to show: U+FFFD for each ill-formed sequence,
// control characters left out, cut to `max_chars` characters with "…".
std::string display_text(std::string_view bytes, std::size_t max_chars);

}  // namespace zuna::utf8
