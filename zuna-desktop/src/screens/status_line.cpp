#include "screens/status_line.hpp"

#include "app/app.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"

namespace zuna::desktop {
namespace {

// Wrapped at the panel's width; a notice taller than a third of the window
// is cut there, so that the page keeps its room.
void notice(const char* id, const std::string& text, Tone tone) {
  if (text.empty()) return;
  capped_text_label(text, ui_font(kBodyText), tone_colour(tone), ImGui::GetIO().DisplaySize.y / 3.0f);
  record_widget(id);
}

}  // namespace

void draw_status_line(const App& app) {
  if (app.error_text.empty() && app.info_text.empty()) return;
  ImGui::BeginGroup();
  notice("##error_line", app.error_text, Tone::Danger);
  notice("##info_line", app.info_text, Tone::MutedText);
  ImGui::EndGroup();
}

}  // namespace zuna::desktop
