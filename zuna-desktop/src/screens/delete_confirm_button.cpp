/*
 * Draws a delete button whose look and label depend on whether app.pending_delete holds its key,
 * and leaves the change of that state to two_step_delete_step.
 */
#include "screens/delete_confirm_button.hpp"

#include "app/app.hpp"
#include "app/two_step_delete.hpp"
#include "ui/palette.hpp"
#include "ui/widgets.hpp"

namespace zuna::desktop {

bool delete_confirm_button(App& app, std::string_view key) {
  const bool armed = app.pending_delete == key;
  const ButtonLook look = armed ? ButtonLook{tone_colour(Tone::DangerTint), tone_colour(Tone::Danger), 1.0f,
                                             tone_colour(Tone::Danger), true, 32.0f}
                                : secondary_look();
  ImGui::PushID(key.data(), key.data() + key.size());
  const Response response = framed_button(armed ? "Onayla?" : "Sil", look);
  ImGui::PopID();
  // A left press that misses this button is reported too, so the step can tell it from a
  // confirming click.
  const bool elsewhere = ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !response.hovered;
  return two_step_delete_step(app.pending_delete, key, response.clicked, elsewhere);
}

}  // namespace zuna::desktop
