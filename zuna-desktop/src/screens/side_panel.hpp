#pragma once
// The navigation side panel of a signed-in App: the brand, the pages the
// role may open, the operator's badge and the manual lock.

#include <string_view>

#include <imgui.h>

#include "screens/program_version.hpp"

namespace zuna::desktop {

struct App;

inline constexpr std::string_view kVersionText = "Sürüm " ZARVEL_VERSION;

// Nothing while nobody is signed in.
void side_panel_ui(App& app);

// The brand mark, "Zarvel" and the version under it.
void side_panel_header(ImU32 brand, std::string_view version, ImU32 version_colour);

}  // namespace zuna::desktop
