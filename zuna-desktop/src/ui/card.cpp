#include "ui/card.hpp"

#include <algorithm>
#include <cmath>

#include "ui/palette.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr float kInnerMargin = 16.0f;

}  // namespace

Card::Card(const char* id, float width) : key_(ImGui::GetID(id)) {
  // Before its first measurement a card is drawn as high as its margins.
  const float height = ImGui::GetStateStorage()->GetFloat(key_, pt(2.0f * kInnerMargin));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, tone_colour(Tone::CardFill));
  ImGui::PushStyleColor(ImGuiCol_Border, tone_colour(Tone::Border));
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, pt(2.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, std::max(std::round(pt(1.0f)), 1.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, pt(kInnerMargin, kInnerMargin));
  ImGui::BeginChild(key_, ImVec2(width, height), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
}

Card::~Card() {
  // Below the last item, without the spacing that would follow it.
  const float content = ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + pt(kInnerMargin);
  ImGui::EndChild();
  ImGui::GetStateStorage()->SetFloat(key_, std::ceil(content));
}

}  // namespace zuna::desktop
