#pragma once
// The central panel: the lock card while nobody is signed in, otherwise
// the page `page` names, each under its header.

namespace zuna::desktop {

struct App;

void draw_main_pages(App& app);

}  // namespace zuna::desktop
