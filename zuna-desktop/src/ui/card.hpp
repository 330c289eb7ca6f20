#pragma once
// A card whose height follows what is drawn in it: the card fill, a 1 px
// border, corner radius 2 and an inner margin of 16 on every side. Items
// inside fill its inner width.

#include <imgui.h>

namespace zuna::desktop {

class Card {
 public:
  // `width` in pixels, the card's outer width. The height is the one its
  // content took in the frame before.
  Card(const char* id, float width);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;
  ~Card();

 private:
  ImGuiID key_;
};

}  // namespace zuna::desktop
