/*
 * Arms, confirms or disarms through `pending`, which the caller must keep between frames.
 */
#include "app/two_step_delete.hpp"

namespace zuna::desktop {

bool two_step_delete_step(std::optional<std::string>& pending, std::string_view key, bool button_clicked,
                          bool clicked_elsewhere) {
  // An unarmed `pending` differs from every key, even an empty one.
  if (pending != key) {
    if (button_clicked) pending = std::string(key);
    return false;
  }
  if (button_clicked) {
    pending.reset();
    return true;
  }
  if (clicked_elsewhere) pending.reset();
  return false;
}

}  // namespace zuna::desktop
