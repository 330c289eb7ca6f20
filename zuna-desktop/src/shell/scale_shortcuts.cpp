#include "shell/scale_shortcuts.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "app/settings_actions.hpp"
#include "ui/fonts.hpp"
#include "ui/keys.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {

void apply_scale_shortcuts(App& app) {
  ScaleKeys keys;
  keys.plus = consume_key(Modifiers::Command, Key::Plus);
  if (!keys.plus) keys.plus = consume_key(Modifiers::Command, Key::Equals);
  keys.minus = consume_key(Modifiers::Command, Key::Minus);
  keys.zero = consume_key(Modifiers::Command, Key::Digit0);
  step_text_scale(app, keys);
}

void apply_zoom(const App& app) {
  set_zoom_factor(static_cast<float>(app.scale_percent) / 100.0f);
  // Windows of the toolkit's own take the body font from the next frame on.
  ImGui::GetIO().FontDefault = ui_font(kBodyText);
}

}  // namespace zuna::desktop
