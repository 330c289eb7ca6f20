#pragma once
// How the screens show a role: the tone of its badge and the segmented
// choice of a new operator's role, labelled with the roles' short names.

#include <imgui.h>

#include "zuna/records.hpp"

namespace zuna::desktop {

// The warning tone for "asistan", the accent for "yetkili", the success
// tone for "yönetici".
ImU32 role_tone(Role role);

// Segments "asistan", "yetkili" and "yönetici"; a click sets `role`.
void role_choice(const char* id, Role& role);

}  // namespace zuna::desktop
