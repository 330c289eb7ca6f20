#pragma once
// Small text rules shared by the core, the import and the shell.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuna {

// Decodes the UTF-8 sequence at `pos` into `cp` and gives its length, or 0
// for a malformed, overlong, surrogate or out-of-range sequence.
std::size_t decode_utf8(std::string_view text, std::size_t pos, std::uint32_t& cp) noexcept;

// Without leading and trailing Unicode white space (the White_Space
// property), decoded from UTF-8.
std::string_view trim_unicode_white_space(std::string_view text) noexcept;

// The number of Unicode scalar values; a byte that starts no well-formed
// sequence counts as one.
std::size_t count_scalar_values(std::string_view text) noexcept;

}  // namespace zuna
