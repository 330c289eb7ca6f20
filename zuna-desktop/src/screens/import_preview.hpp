#pragma once
// The import waiting for confirmation, in the right-hand panel: what the
// file holds, its warnings, and the buttons to add it or let it go.

namespace zuna::desktop {

struct App;

// Draws nothing while no import waits; the actions run after drawing.
void draw_import_preview(App& app);

}  // namespace zuna::desktop
