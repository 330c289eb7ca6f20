#pragma once
// Scenes of the entries page for the screenshots: a signed-in App filled
// with an office's taxpayers, one selected, some passwords due for renewal,
// or the editor open on one of them.

#include <string_view>

namespace zuna::desktop {

struct App;

// "kayitlar": about thirty entries, one selected, the renewal reminder
// open. "duzenleyici": the same with the editor open on the selected entry.
// "bos": no entries at all. False for a name that is none of these.
bool set_up_entries_scene(App& app, std::string_view scene);

}  // namespace zuna::desktop
