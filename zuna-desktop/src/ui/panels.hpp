#pragma once
// Panels pinned to the edges of the window, laid out anew every frame: each
// one takes a strip off the area that is left, in the order they are shown,
// and the central panel takes the rest. Sizes are in points.

#include <imgui.h>
#include <imgui_internal.h>

namespace zuna::desktop {

struct PanelFrame {
  ImU32 fill = 0;
  float border_width = 0.0f;  // none when 0
  ImU32 border = 0;
  ImVec2 inner_margin{0.0f, 0.0f};  // left and right, top and bottom
};

class PanelLayout {
 public:
  // The whole display of the current frame.
  PanelLayout();

  // The panel's content is drawn while the scope lives.
  class [[nodiscard]] Panel {
   public:
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    ~Panel();

   private:
    friend class PanelLayout;
    Panel() = default;
  };

  float remaining_width() const noexcept;  // points
  const ImRect& remaining() const noexcept { return remaining_; }

  Panel left(const char* id, float width, const PanelFrame& frame);
  Panel right(const char* id, float width, const PanelFrame& frame);
  // As high as its content was in the last frame, at least `min_height`.
  Panel bottom(const char* id, float min_height, const PanelFrame& frame);
  Panel central(const char* id, const PanelFrame& frame);

 private:
  Panel open(const char* id, const ImRect& area, const PanelFrame& frame);
  ImRect remaining_;
};

}  // namespace zuna::desktop
