/*
 * Carves the display into undecorated, immovable toolkit windows, one strip at a time. Each edge
 * call sizes its strip, moves that side of `remaining_` inwards and passes the strip to `open`,
 * which begins the window and returns a guard whose destructor ends it. The order of calls
 * therefore decides the layout: a bottom panel opened after a left one starts at the left one's
 * inner edge. `central` uses up what is left, so it comes last.
 */
#include "ui/panels.hpp"

#include <algorithm>
#include <cmath>

#include "ui/fonts.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

}  // namespace

PanelLayout::PanelLayout() : remaining_(ImVec2(0.0f, 0.0f), ImGui::GetIO().DisplaySize) {}

float PanelLayout::remaining_width() const noexcept { return to_points(remaining_.GetWidth()); }

PanelLayout::Panel::~Panel() {
  // Undoes `open` in reverse: the font was pushed inside the window, so it is popped before the
  // window ends.
  ImGui::PopFont();
  ImGui::End();
}

PanelLayout::Panel PanelLayout::open(const char* id, const ImRect& area, const PanelFrame& frame) {
  ImGui::SetNextWindowPos(area.Min);
  ImGui::SetNextWindowSize(area.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, pt(frame.inner_margin.x, frame.inner_margin.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, pt(frame.border_width));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, frame.fill);
  ImGui::PushStyleColor(ImGuiCol_Border, frame.border);
  // The content is drawn whether or not the window is visible; it is
  // clipped anyway, and widgets register where they are.
  ImGui::Begin(id, nullptr, kPanelFlags);
  // Begin has already taken the padding, border, rounding and colours for this window, so they are
  // popped here and do not leak into the content.
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(4);
  ImGui::PushFont(ui_font(kBodyText));
  return Panel();
}

PanelLayout::Panel PanelLayout::left(const char* id, float width, const PanelFrame& frame) {
  // Whole pixels keep neighbouring panels on a shared edge, and a panel wider than the space left
  // gets just that space.
  const float w = std::min(std::floor(pt(width)), remaining_.GetWidth());
  const ImRect area(remaining_.Min, ImVec2(remaining_.Min.x + w, remaining_.Max.y));
  remaining_.Min.x += w;
  return open(id, area, frame);
}

PanelLayout::Panel PanelLayout::right(const char* id, float width, const PanelFrame& frame) {
  const float w = std::min(std::floor(pt(width)), remaining_.GetWidth());
  const ImRect area(ImVec2(remaining_.Max.x - w, remaining_.Min.y), remaining_.Max);
  remaining_.Max.x -= w;
  return open(id, area, frame);
}

PanelLayout::Panel PanelLayout::bottom(const char* id, float min_height, const PanelFrame& frame) {
  float h = pt(min_height);
  if (const ImGuiWindow* window = ImGui::FindWindowByName(id)) {
    // How far the content reached in the last frame; the window's own
    // content size lags a frame behind that.
    const float content = window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y;
    // With content 40 pixels high, a margin of 8 and a border of 1 at one pixel per point, this
    // asks for 40 + 2 * (8 + 1) = 58. In its first frame the window is not found and `min_height`
    // alone counts.
    h = std::max(h, content + 2.0f * (pt(frame.inner_margin.y) + pt(frame.border_width)));
  }
  h = std::min(std::floor(h), remaining_.GetHeight());
  const ImRect area(ImVec2(remaining_.Min.x, remaining_.Max.y - h), remaining_.Max);
  remaining_.Max.y -= h;
  return open(id, area, frame);
}

PanelLayout::Panel PanelLayout::central(const char* id, const PanelFrame& frame) {
  const ImRect area = remaining_;
  remaining_.Min = remaining_.Max;
  return open(id, area, frame);
}

}  // namespace zuna::desktop
