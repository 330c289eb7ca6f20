#pragma once
// Small layout helpers the toolkit lacks: spaces in points and rows laid
// out from their right end.

#include <imgui.h>

namespace zuna::desktop {

// Moves the next item down (or up, when negative) without an item of its
// own, so only this space and the usual item spacing lie between.
void add_space(float points);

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
