#pragma once
// Drives the shared widgets without a window: a toolkit context with the
// program's fonts, frames run on demand, and mouse and key input replayed
// onto the widgets that registered under their labels in the last frame.
// A test says "click 'Kilitle'" and then looks at the state it drew from.

#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/keys.hpp"
#include "ui/test_hooks.hpp"

// For the expectations of the tests.
inline bool operator==(const ImVec2& a, const ImVec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const ImVec4& a, const ImVec4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline void PrintTo(const ImVec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }

namespace zuna::desktop::testing {

// A plain window at the top left for widgets that need one.
void in_test_window(const std::function<void()>& draw, ImVec2 size = ImVec2(600.0f, 400.0f));

// A text as a widget laid it out, with the part of its window that shows.
struct PlacedText {
  std::string text;
  ImRect rect;
  ImRect clip;         // the clip rectangle it was drawn under
  std::string window;  // the window's name
};

class UiDriver final : public WidgetRecorder {
 public:
  explicit UiDriver(std::function<void()> draw, ImVec2 display = ImVec2(900.0f, 760.0f));
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;
  ~UiDriver() override;

  // One frame with the input as it stands.
  void frame();
  void frames(int count);

  // Moves the mouse onto the widget, presses and releases the left button:
  // three frames. Fails the test when no widget of that label was drawn.
  void click(std::string_view label);
  void move_mouse_to(ImVec2 position);
  // The keys are pressed together in one frame and released in the next.
  void press(std::initializer_list<int> codes, bool ctrl = false, bool alt = false);
  void press(Key key, bool ctrl = false);
  void type(std::string_view utf8);

  // Widgets drawn in the last frame.
  bool shown(std::string_view label) const;
  ImRect rect(std::string_view label) const;
  const std::vector<std::string>& labels() const { return order_; }
  // Texts laid out in the last frame.
  const std::vector<PlacedText>& texts() const { return texts_; }

  ImGuiContext* context() const { return context_; }

  void record(std::string_view label, const ImVec2& min, const ImVec2& max) override;
  void record_text(std::string_view text, const ImVec2& min, const ImVec2& max) override;

 private:
  std::function<void()> draw_;
  ImGuiContext* context_;
  ImGuiContext* previous_;
  std::map<std::string, ImRect, std::less<>> rects_;
  std::vector<std::string> order_;
  std::vector<PlacedText> texts_;
};

}  // namespace zuna::desktop::testing
