#pragma once
// The two-step delete button the pages share: "Sil", then "Onayla?" in the
// red tone.

#include <string_view>

namespace zuna::desktop {

struct App;

// True in the frame in which the delete under `key` is confirmed.
bool delete_confirm_button(App& app, std::string_view key);

}  // namespace zuna::desktop
