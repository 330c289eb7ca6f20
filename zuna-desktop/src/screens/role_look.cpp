#include "screens/role_look.hpp"

#include <array>
#include <span>
#include <string>

#include "app/role_labels.hpp"
#include "ui/palette.hpp"
#include "ui/widgets.hpp"

namespace zuna::desktop {
namespace {

constexpr std::array<Role, 3> kRoleChoices{Role::Viewer, Role::Editor, Role::Admin};

// The segments' labels, terminated as the toolkit wants them.
std::span<const char* const> role_choice_labels() {
  static const std::array<std::string, 3> names{std::string(short_role_label(kRoleChoices[0])),
                                                std::string(short_role_label(kRoleChoices[1])),
                                                std::string(short_role_label(kRoleChoices[2]))};
  static const std::array<const char*, 3> labels{names[0].c_str(), names[1].c_str(), names[2].c_str()};
  return labels;
}

}  // namespace

ImU32 role_tone(Role role) {
  switch (role) {
    case Role::Viewer: return tone_colour(Tone::Warning);
    case Role::Editor: return tone_colour(Tone::Accent);
    case Role::Admin: break;
  }
  return tone_colour(Tone::Success);
}

void role_choice(const char* id, Role& role) {
  std::size_t current = 0;
  while (current < kRoleChoices.size() && kRoleChoices[current] != role) ++current;
  if (auto chosen = segmented_choice(id, current, role_choice_labels())) role = kRoleChoices[*chosen];
}

}  // namespace zuna::desktop
