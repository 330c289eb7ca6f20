/*
 * Passes rectangles on to one process-wide recorder and does nothing while none is set.
 */
#include "ui/test_hooks.hpp"

namespace zuna::desktop {
namespace {

// Borrowed, not owned: a recorder has to be unset before it is destroyed.
WidgetRecorder* widget_recorder = nullptr;

}  // namespace

void set_widget_recorder(WidgetRecorder* recorder) noexcept { widget_recorder = recorder; }

void record_widget(std::string_view label) {
  // Reads the toolkit's last item, so call it before drawing another.
  if (widget_recorder) widget_recorder->record(label, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

void record_text(std::string_view text, const ImVec2& min, const ImVec2& max) {
  if (widget_recorder) widget_recorder->record_text(text, min, max);
}

}  // namespace zuna::desktop
