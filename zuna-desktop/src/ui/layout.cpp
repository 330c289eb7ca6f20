/*
 * Moves the toolkit's cursor by hand to make spaces, margins and right-aligned rows. Margin and
 * RightToLeftRow do part of their work in their destructors, so the scope of the object bounds the
 * block.
 */
#include "ui/layout.hpp"

#include <algorithm>

#include "ui/zoom.hpp"

namespace zuna::desktop {

void add_space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + pt(points)); }

Margin::Margin(float x, float y) : x_(x), y_(y) {
  add_space(y);
  ImGui::Indent(pt(x));
}

Margin::~Margin() {
  ImGui::Unindent(pt(x_));
  add_space(y_);
}

float Margin::width() const { return to_points(ImGui::GetContentRegionAvail().x) - x_; }

RightToLeftRow::RightToLeftRow()
    : start_(ImGui::GetCursorScreenPos()),
      right_(start_.x + ImGui::GetContentRegionAvail().x),
      bottom_(start_.y) {}

RightToLeftRow::~RightToLeftRow() {
  note_last_item();
  if (!placed_) return;
  ImGui::SetCursorScreenPos(ImVec2(start_.x, bottom_));
  // Ends the row's line like an item would, with the usual spacing below.
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

void RightToLeftRow::note_last_item() {
  // Before the first `place` the last item belongs to code outside the row, so it must not count
  // towards its height.
  if (placed_) bottom_ = std::max(bottom_, ImGui::GetItemRectMax().y);
}

void RightToLeftRow::place(float width) {
  note_last_item();
  // The gap comes only between items: from a right end of 400 with spacing 8, widths 50 and 30
  // start at 350 and 312.
  if (placed_) right_ -= ImGui::GetStyle().ItemSpacing.x;
  right_ -= width;
  ImGui::SetCursorScreenPos(ImVec2(right_, start_.y));
  placed_ = true;
}

}  // namespace zuna::desktop
