#pragma once
// The entries page: the taxpayers' logins, searched, selected and copied.

namespace zuna::desktop {

struct App;

// Its header and body in the central area of a signed-in App.
void draw_entries_page(App& app);

}  // namespace zuna::desktop
