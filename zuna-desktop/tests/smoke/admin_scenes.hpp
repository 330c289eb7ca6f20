#pragma once
// Scenes of the operators, audit and settings pages for the screenshots:
// a signed-in "yönetici" with an office's operators and events.

#include <string_view>

namespace zuna::desktop {

struct App;

// "operatorler": four operators of every role. "denetim": an event of every
// kind the program writes, newest first. "ayarlar": the settings page.
// False for a name that is none of these.
bool set_up_admin_scene(App& app, std::string_view scene);

}  // namespace zuna::desktop
