#pragma once
// Decoding of Turkish ANSI text (code page 1254).

#include <cstdint>
#include <span>

#include "zuna/secret.hpp"

namespace zuna {

// The code point of one byte. The bytes the code page leaves undefined map
// to the code point of the same value rather than failing.
char32_t windows1254_code_point(std::uint8_t byte) noexcept;

// The whole input as UTF-8, every byte for itself.
SecretString decode_windows1254(std::span<const std::uint8_t> bytes);

}  // namespace zuna
