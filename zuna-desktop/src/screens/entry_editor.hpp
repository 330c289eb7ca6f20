#pragma once
// The right-hand dialog panel of the entries page: the entry editor while
// it is open, else nothing (the import preview joins once imports exist).

namespace zuna::desktop {

struct App;

void entry_dialogs_ui(App& app);

// The form for a new entry or a change, with "Kaydet" and "Vazgeç  (Esc)"
// in a bar at the bottom.
void draw_entry_editor(App& app);

}  // namespace zuna::desktop
