#pragma once
// Conversions between UTF-8, UTF-16 and the generalised UTF-8 that keeps an
// unpaired surrogate as its three-byte form.

#include <string>
#include <string_view>

namespace zuna::desktop {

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

}  // namespace zuna::desktop
