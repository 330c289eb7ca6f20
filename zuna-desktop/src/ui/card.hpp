#pragma once
// A card: the card fill, a 1-point border in the border colour, corner
// radius 2 and an inner margin, as large as what is drawn in it. Its
// content is laid out in a column of a fixed width, which fields and wrapped
// texts fill.

#include <string_view>

#include <imgui.h>

namespace zuna::desktop {

class Card {
 public:
  // Sizes in points. The content starts at the cursor plus the margin.
  Card(float content_width, float inner_margin);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;
  // Paints the frame behind the content and leaves the cursor below it.
  ~Card();

  // Pixels from the content column's left edge to its right edge.
  float content_width() const { return content_width_; }
  float content_left() const { return start_.x + margin_; }

 private:
  // Its own, so that a card can stand inside another.
  ImDrawListSplitter splitter_;
  ImVec2 start_;
  float content_width_;
  float margin_;
  float saved_content_right_;
  float saved_work_right_;
};

// A card spanning the available width, its content 16 points inside its
// border.
class PageCard {
 public:
  PageCard();

 private:
  Card card_;
};

// A card's title: card title text, wrapped, and a space of 8 below.
void card_title(std::string_view text);

// A separator as wide as the available width: `spacing` points high with
// a 1-point line in the border colour across its middle.
void separator_line(float spacing);

}  // namespace zuna::desktop
