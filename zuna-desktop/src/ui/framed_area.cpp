#include "ui/framed_area.hpp"

#include <algorithm>

#include "ui/zoom.hpp"

namespace zuna::desktop {

FramedArea::FramedArea(const AreaLook& look)
    : look_(look),
      start_(ImGui::GetCursorScreenPos()),
      width_(ImGui::GetContentRegionAvail().x),
      margin_(pt(look.inner_margin.x, look.inner_margin.y)) {
  // The content on top, the frame behind it once its size is known.
  ImDrawList* painter = ImGui::GetWindowDrawList();
  painter->ChannelsSplit(2);
  painter->ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos(ImVec2(start_.x + margin_.x, start_.y + margin_.y));
  ImGui::BeginGroup();
}

FramedArea::~FramedArea() {
  ImGui::EndGroup();
  const float bottom = std::max(ImGui::GetItemRectMax().y, start_.y + margin_.y) + margin_.y;
  const ImVec2 end(start_.x + width_, bottom);
  ImDrawList* painter = ImGui::GetWindowDrawList();
  painter->ChannelsSetCurrent(0);
  const float radius = pt(2.0f);
  if ((look_.fill & IM_COL32_A_MASK) != 0) painter->AddRectFilled(start_, end, look_.fill, radius);
  if ((look_.border & IM_COL32_A_MASK) != 0) painter->AddRect(start_, end, look_.border, radius, 0, pt(1.0f));
  painter->ChannelsMerge();
  // The whole frame counts as one item of the layout.
  ImGui::SetCursorScreenPos(start_);
  ImGui::Dummy(ImVec2(width_, end.y - start_.y));
}

}  // namespace zuna::desktop
