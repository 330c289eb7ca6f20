/*
 * Draws framed cards, their titles and separator lines in the toolkit's current window. A card's
 * height is known only after its content, so the constructor sends the content to the upper of two
 * draw channels and the destructor paints the frame into the lower one. In between, the window's
 * right edge is moved in to the card's column, so a card must end in the window it began in, inner
 * cards before outer ones.
 */
#include "ui/card.hpp"

#include <cmath>

#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/text.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {

Card::Card(float content_width, float inner_margin)
    : start_(ImGui::GetCursorScreenPos()), content_width_(pt(content_width)), margin_(pt(inner_margin)) {
  splitter_.Split(ImGui::GetWindowDrawList(), 2);
  splitter_.SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
  ImGui::SetCursorScreenPos(ImVec2(start_.x + margin_, start_.y + margin_));
  ImGui::BeginGroup();
  // The toolkit measures the available width to the window's content edge;
  // inside the card it ends at the column's edge.
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  saved_content_right_ = window->ContentRegionRect.Max.x;
  saved_work_right_ = window->WorkRect.Max.x;
  window->ContentRegionRect.Max.x = window->WorkRect.Max.x = start_.x + margin_ + content_width_;
}

Card::~Card() {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->ContentRegionRect.Max.x = saved_content_right_;
  window->WorkRect.Max.x = saved_work_right_;
  ImGui::EndGroup();
  // The last item is the group only directly after EndGroup, so its bottom is read before anything
  // else is laid out.
  const float bottom = ImGui::GetItemRectMax().y + margin_;
  const ImRect card(start_, ImVec2(start_.x + content_width_ + 2.0f * margin_, bottom));
  ImDrawList* painter = ImGui::GetWindowDrawList();
  splitter_.SetCurrentChannel(painter, 0);
  painter->AddRectFilled(card.Min, card.Max, tone_colour(Tone::CardFill), pt(2.0f));
  painter->AddRect(card.Min, card.Max, tone_colour(Tone::Border), pt(2.0f), 0, pt(1.0f));
  splitter_.Merge(painter);
  // Going back to the start and laying out one item of the card's size makes the layout count the
  // margins too.
  ImGui::SetCursorScreenPos(start_);
  ImGui::Dummy(card.GetSize());
}

namespace {

constexpr float kPageCardMargin = 16.0f;

// The margins on both sides and the 1-point borders.
float page_card_content_width() {
  // With 500 points available the column gets 500 - 2 * 17 = 466.
  return to_points(ImGui::GetContentRegionAvail().x) - 2.0f * (kPageCardMargin + 1.0f);
}

}  // namespace

PageCard::PageCard() : card_(page_card_content_width(), kPageCardMargin) {}

void card_title(std::string_view text) {
  wrapped_text_label(text, ui_font(kCardTitleText), tone_colour(Tone::MainText));
  add_space(8.0f);
}

void separator_line(float spacing) {
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, pt(spacing)));
  const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  // Rounded down to a whole pixel: a centre at 104.5 puts the line's top at 104.
  const float middle = std::floor(rect.GetCenter().y);
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.Min.x, middle), ImVec2(rect.Max.x, middle + pt(1.0f)),
                                            tone_colour(Tone::Border));
}

}  // namespace zuna::desktop
