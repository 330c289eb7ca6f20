#pragma once
// Small layout helpers the toolkit lacks: spaces in points, blocks with an
// inner margin and rows laid out from their right end.

#include <imgui.h>

namespace zuna::desktop {

// Moves the next item down (or up, when negative) without an item of its
// own, so only this space and the usual item spacing lie between.
void add_space(float points);

// A block with an inner margin and no fill, `x` points on the left and the
// right and `y` above and below: its content is drawn inside.
class Margin {
 public:
  Margin(float x, float y);
  Margin(const Margin&) = delete;
  Margin& operator=(const Margin&) = delete;
  ~Margin();

  // Points between the cursor and the right margin.
  float width() const;

 private:
  float x_;
  float y_;
};

// Items placed from the right end of the current line leftwards: before
// each item, `place` puts the cursor where an item that many pixels wide
// ends at the row's right end, or left of the item placed before it.
class RightToLeftRow {
 public:
  RightToLeftRow();
  RightToLeftRow(const RightToLeftRow&) = delete;
  RightToLeftRow& operator=(const RightToLeftRow&) = delete;
  // Leaves the cursor below the row's tallest item.
  ~RightToLeftRow();

  void place(float width);

 private:
  void note_last_item();

  ImVec2 start_;
  float right_;
  float bottom_;
  bool placed_ = false;
};

}  // namespace zuna::desktop
