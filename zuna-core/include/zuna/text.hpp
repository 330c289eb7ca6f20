#pragma once
// Small text rules shared by the core, the import and the shell.

#include <cstddef>
#include <string_view>

namespace zuna {

// Without leading and trailing Unicode white space (the White_Space
// property), decoded from UTF-8.
std::string_view trim_unicode_white_space(std::string_view text) noexcept;

// The number of Unicode scalar values; a byte that starts no well-formed
// sequence counts as one.
std::size_t count_scalar_values(std::string_view text) noexcept;

}  // namespace zuna
