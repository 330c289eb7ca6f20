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

// An operator's name and password, as the first-use form and the operators
// page take them: `empty_name_text` for no name, then the length rule.
std::optional<std::string> name_and_password_refusal(std::string_view name, std::string_view empty_name_text,
                                                     std::string_view password, std::string_view password_what);

}  // namespace zuna::desktop
