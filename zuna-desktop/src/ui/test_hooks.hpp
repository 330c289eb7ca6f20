#pragma once
// Where the shared widgets were drawn, for the UI tests: while a recorder is
// set, every widget reports its rectangle under its label, and every text
// the rectangle it was laid out in. The program sets none, so this costs it
// one pointer test per widget.

#include <string_view>

#include <imgui.h>

namespace zuna::desktop {

class WidgetRecorder {
 public:
  virtual ~WidgetRecorder() = default;
  virtual void record(std::string_view label, const ImVec2& min, const ImVec2& max) = 0;
  // A text laid out in [min, max] in the current window, shown or not.
  virtual void record_text(std::string_view, const ImVec2&, const ImVec2&) {}
};

void set_widget_recorder(WidgetRecorder* recorder) noexcept;

// Reports the last item under the label.
void record_widget(std::string_view label);
// Reports where a text was laid out.
void record_text(std::string_view text, const ImVec2& min, const ImVec2& max);

}  // namespace zuna::desktop
