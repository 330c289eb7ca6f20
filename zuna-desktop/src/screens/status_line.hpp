#pragma once
// The bottom status panel: the error notice in red above the information
// notice in muted text, each wrapped at the panel's width; nothing while
// both are empty.

namespace zuna::desktop {

struct App;

void draw_status_line(const App& app);

}  // namespace zuna::desktop
