#pragma once
// Items side by side that go on to a new line when the next one would pass
// the row's right edge. Sizes in points.

#include <string_view>

#include <imgui.h>

namespace zuna::desktop {

class WrappingRow {
 public:
  // To the right end of the available width.
  WrappingRow();
  // To `right`, in pixels.
  explicit WrappingRow(float right) : right_(right) {}

  // Before each item `width` points wide; true when it goes on the line of
  // the item before.
  bool next(float width);

 private:
  float right_;
  bool first_ = true;
};

// A label as an item `height` points high, its text centred vertically, so
// that it lines up with the buttons beside it.
void row_label(std::string_view text, const ImFont* font, ImU32 colour, float height);

}  // namespace zuna::desktop
