#pragma once
// The names the screens give the roles.

#include <optional>
#include <string_view>

#include "zuna/records.hpp"

namespace zuna::desktop {

// "asistan", "yetkili" or "yönetici": the operator badge and the choices.
std::string_view short_role_label(Role role) noexcept;

// "asistan — şifreler gösterilmez", "yetkili" or "yönetici"; "bilinmiyor"
// while nobody is signed in.
std::string_view long_role_label(std::optional<Role> role) noexcept;

}  // namespace zuna::desktop
