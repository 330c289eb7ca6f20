#pragma once
// The body of the settings page's "Yedek" card, for a "yönetici": the
// state of the copies, the folder, copy and verify buttons, and the two
// password cards of the export and the merge.

namespace zuna::desktop {

struct App;

// Draws from its heading "Yedek" down; the actions run after drawing.
void draw_backup_section(App& app);

}  // namespace zuna::desktop
