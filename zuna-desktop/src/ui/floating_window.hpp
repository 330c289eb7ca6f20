#pragma once
// A window over the panels with a title bar, centred on the screen and as
// tall as its content, in the card look.

#include <imgui.h>

namespace zuna::desktop {

class FloatingWindow {
 public:
  // `width` in points; the title is the program's own text.
  FloatingWindow(const char* title, float width);
  FloatingWindow(const FloatingWindow&) = delete;
  FloatingWindow& operator=(const FloatingWindow&) = delete;
  ~FloatingWindow();
};

// A vertical scroll area as tall as `content_height` points, at most
// `max_height`.
class ScrollArea {
 public:
  ScrollArea(const char* id, float content_height, float max_height);
  ScrollArea(const ScrollArea&) = delete;
  ScrollArea& operator=(const ScrollArea&) = delete;
  ~ScrollArea();
};

}  // namespace zuna::desktop
