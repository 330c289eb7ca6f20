/*
 * Maps roles to display text; the long form differs from the short one only for Viewer and for
 * nobody signed in.
 */
#include "app/role_labels.hpp"

namespace zuna::desktop {

std::string_view short_role_label(Role role) noexcept {
  switch (role) {
    case Role::Viewer: return "asistan";
    case Role::Editor: return "yetkili";
    case Role::Admin: break;
  }
  return "yönetici";
}

std::string_view long_role_label(std::optional<Role> role) noexcept {
  if (!role) return "bilinmiyor";
  if (*role == Role::Viewer) return "asistan — şifreler gösterilmez";
  return short_role_label(*role);
}

}  // namespace zuna::desktop
