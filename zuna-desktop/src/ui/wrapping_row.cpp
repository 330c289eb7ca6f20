/*
 * Decides from the rectangle of the item submitted last whether the next one still fits on its
 * line, and draws text labels as items for such rows.
 */
#include "ui/wrapping_row.hpp"

#include <utility>

#include "ui/text.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {

WrappingRow::WrappingRow() : right_(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x) {}

bool WrappingRow::next(float width) {
  if (std::exchange(first_, false)) return false;
  const float after = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
  // With that item ending at 300, a spacing of 8 and `right_` at 400, up to 92 pixels still fit.
  if (after + pt(width) > right_) return false;
  ImGui::SameLine();
  return true;
}

void row_label(std::string_view text, const ImFont* font, ImU32 colour, float height) {
  const float width = text_width(font, text);
  ImGui::Dummy(ImVec2(width, pt(height)));
  const ImVec2 min = ImGui::GetItemRectMin();
  paint_text(ImGui::GetWindowDrawList(), font, ImVec2(min.x, min.y + (pt(height) - font->FontSize) * 0.5f), colour,
             text);
}

}  // namespace zuna::desktop
