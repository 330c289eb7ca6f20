#pragma once
// The settings page's content, inside its scroll area below the header:
// the "Görünüm" and "Güvenlik" cards for every operator, and for a
// "yönetici" the backup section and the Chrome extension's card.

namespace zuna::desktop {

struct App;

void settings_page_ui(App& app, bool administrator);

}  // namespace zuna::desktop
