/*
 * Turns the scale keys into a move along kScaleSteps, saves the result and passes the App's
 * percentage to the toolkit as a zoom factor. The key handler changes only the App's number; the
 * toolkit sees it when apply_zoom next runs.
 */
#include "shell/scale_shortcuts.hpp"

#include <algorithm>
#include <imgui.h>

#include "app/app.hpp"
#include "files/appearance_prefs.hpp"
#include "ui/fonts.hpp"
#include "ui/keys.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {

std::uint32_t scale_after_keys(std::uint32_t current, ScaleKeys keys) {
  if (keys.zero) return kDefaultScalePercent;
  // The snapped value must be a member of kScaleSteps, since the lines below dereference the
  // iterator. Plus turns 100 into 115, and at 130 it stays at 130.
  const auto step = std::ranges::find(kScaleSteps, snap_scale_percent(current));
  if (keys.plus) return step + 1 == kScaleSteps.end() ? *step : *(step + 1);
  if (keys.minus) return step == kScaleSteps.begin() ? *step : *(step - 1);
  return current;
}

void apply_scale_shortcuts(App& app) {
  ScaleKeys keys;
  keys.plus = consume_key(Modifiers::Command, Key::Plus);
  if (!keys.plus) keys.plus = consume_key(Modifiers::Command, Key::Equals);
  keys.minus = consume_key(Modifiers::Command, Key::Minus);
  keys.zero = consume_key(Modifiers::Command, Key::Digit0);

  const std::uint32_t percent = scale_after_keys(app.scale_percent, keys);
  // With no key the scale comes back unsnapped, so an idle frame never writes the file; nor does a
  // key at the end of the steps.
  if (percent == app.scale_percent) return;
  app.scale_percent = percent;
  if (auto saved = save_scale_pref(*app.services.files, app.data_folder() / kPrefsFileName, percent); !saved) {
    app.error_text = "Görünüm ayarı kaydedilemedi, bu oturumluk geçerli: " +
                     std::string(pref_error_reason(saved.error()));
  }
}

void apply_zoom(const App& app) {
  set_zoom_factor(static_cast<float>(app.scale_percent) / 100.0f);
  // Windows of the toolkit's own take the body font from the next frame on.
  ImGui::GetIO().FontDefault = ui_font(kBodyText);
}

}  // namespace zuna::desktop
