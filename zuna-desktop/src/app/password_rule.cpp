#include "app/password_rule.hpp"

#include "zuna/text.hpp"

namespace zuna::desktop {

std::optional<std::string> short_password_text(std::string_view password, std::string_view what,
                                               std::size_t min_chars) {
  if (count_scalar_values(password) >= min_chars) return std::nullopt;
  return std::string(what) + " en az " + std::to_string(min_chars) + " karakter olmalı.";
}

std::optional<std::string> name_and_password_refusal(std::string_view name, std::string_view empty_name_text,
                                                     std::string_view password, std::string_view password_what) {
  if (name.empty()) return std::string(empty_name_text);
  return short_password_text(password, password_what);
}

}  // namespace zuna::desktop
