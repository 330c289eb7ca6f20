#pragma once
// The body of the settings page's "Yedek" card, for a "yönetici": the
// state of the copies, the folder, copy and verify buttons, and the two
// password cards of the export and the merge.

#include <string_view>

namespace zuna::desktop {

struct App;

// Draws from its heading down; the actions run after drawing.
void backup_section_ui(App& app, std::string_view heading);

}  // namespace zuna::desktop
