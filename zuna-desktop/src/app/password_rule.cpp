#include "app/password_rule.hpp"

#include "zuna/text.hpp"

namespace zuna::desktop {

std::optional<std::string> short_password_text(std::string_view password, std::string_view what,
                                               std::size_t min_chars) {
  if (count_scalar_values(password) >= min_chars) return std::nullopt;
  return std::string(what) + " en az " + std::to_string(min_chars) + " karakter olmalı.";
}

}  // namespace zuna::desktop
