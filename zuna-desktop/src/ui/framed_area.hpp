#pragma once
// A frame around content whose height is known only once it is drawn: the
// content goes first, the fill and border are painted behind it afterwards.
// The frame spans the width available where it starts. Sizes in points.

#include <imgui.h>

namespace zuna::desktop {

struct AreaLook {
  ImU32 fill = 0;
  ImU32 border = 0;  // 1 point wide
  ImVec2 inner_margin{0.0f, 0.0f};  // left and right, top and bottom
};

class FramedArea {
 public:
  explicit FramedArea(const AreaLook& look);
  FramedArea(const FramedArea&) = delete;
  FramedArea& operator=(const FramedArea&) = delete;
  // Paints the frame and leaves the cursor below it.
  ~FramedArea();

  // The inner right edge, in pixels: where the content should end.
  float inner_right() const noexcept { return start_.x + width_ - margin_.x; }

 private:
  AreaLook look_;
  ImVec2 start_;
  float width_;
  ImVec2 margin_;  // pixels
};

}  // namespace zuna::desktop
