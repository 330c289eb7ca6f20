#pragma once
// A delete button that asks again: "Sil" arms it under a key, "Onayla?"
// confirms, and any other click disarms it. One key is armed at a time,
// across the pages that delete.

#include <optional>
#include <string>
#include <string_view>

namespace zuna::desktop {

// One frame of the button for `key`: whether it was clicked, and whether
// the primary button was pressed anywhere else in the window. True in the
// frame in which the delete is confirmed.
bool two_step_delete_step(std::optional<std::string>& pending, std::string_view key, bool button_clicked,
                          bool clicked_elsewhere);

}  // namespace zuna::desktop
