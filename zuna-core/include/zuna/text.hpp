#pragma once
// Small text rules shared by the core, the import and the shell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zuna {

// Decodes the UTF-8 sequence at `pos` into `cp` and gives its length, or 0
// for a malformed, overlong, surrogate or out-of-range sequence.
std::size_t decode_utf8(std::string_view text, std::size_t pos, std::uint32_t& cp) noexcept;

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t c);

// Without leading and trailing Unicode white space (the White_Space
// property), decoded from UTF-8.
std::string_view trim_unicode_white_space(std::string_view text) noexcept;

// The number of Unicode scalar values; a byte that starts no well-formed
// sequence counts as one.
std::size_t count_scalar_values(std::string_view text) noexcept;

// Conversions between UTF-8, UTF-16 and the generalised UTF-8 that keeps an
// unpaired surrogate as its three-byte form.
bool is_valid_utf8(std::string_view text) noexcept;

// Every maximal ill-formed subsequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8_lossy(std::u16string_view text);

// An unpaired surrogate is written as the three bytes its code unit would
// take, so every UTF-16 text has exactly one form.
std::string utf16_to_generalized_utf8(std::u16string_view text);

// Ill-formed UTF-8 becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace zuna
