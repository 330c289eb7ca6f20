#pragma once
// The text rules shared by the core, the import and the desktop program:
// the one UTF-8 decoder and encoder, the White_Space property, and the
// conversions to and from UTF-16.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zuna {

// Decodes the UTF-8 sequence at `pos` into `cp` and gives its length, or 0
// for a malformed, overlong, surrogate or out-of-range sequence.
std::size_t decode_utf8(std::string_view text, std::size_t pos, std::uint32_t& cp) noexcept;

// Writes the UTF-8 form of a scalar value to `out` (4 bytes at most) and
// gives its length.
std::size_t encode_utf8(char32_t cp, char* out) noexcept;

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t c);

bool is_valid_utf8(std::string_view text) noexcept;

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t cp) noexcept;

// Without leading and trailing Unicode white space, decoded from UTF-8.
std::string_view trim_unicode_white_space(std::string_view text) noexcept;

// The number of Unicode scalar values; a byte that starts no well-formed
// sequence counts as one.
std::size_t count_scalar_values(std::string_view text) noexcept;

// Every maximal ill-formed subsequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view text);

// Outside text for one line, as utf8_lossy gives it with every control
// character (C0, DEL, C1) and the separators U+2028 and U+2029 as a space:
// they would break the line or draw as a replacement glyph.
std::string one_line_text(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8_lossy(std::u16string_view text);

// An unpaired surrogate is written as the three bytes its code unit would
// take (generalised UTF-8), so every UTF-16 text has exactly one form.
std::string utf16_to_generalized_utf8(std::u16string_view text);

// Ill-formed UTF-8 becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace zuna
