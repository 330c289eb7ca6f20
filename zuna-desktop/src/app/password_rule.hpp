#pragma once
// The one length rule for a password an operator types in a form, counted
// in Unicode scalar values as the vault counts them.

#include <optional>
#include <string>
#include <string_view>

#include "zuna/vault.hpp"

namespace zuna::desktop {

// "<what> en az <min_chars> karakter olmalı." for a shorter password,
// none otherwise.
std::optional<std::string> short_password_text(std::string_view password, std::string_view what,
                                               std::size_t min_chars = kMinPasswordChars);

}  // namespace zuna::desktop
