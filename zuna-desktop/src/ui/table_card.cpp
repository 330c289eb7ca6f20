/*
 * Draws a table as two nested child windows: a bordered card holding the header band, and inside
 * it a rows area that scrolls on its own, so the band stays in view. The constructor opens both
 * and leaves the cursor at the top of the rows, each `row` call adds one clickable strip, and the
 * destructor closes both. `paint_row_cell` then writes into the rectangle that `row` returned.
 * Band, rows and borders share one rounding helper, so the height worked out from the row count
 * matches what is drawn.
 */
#include "ui/table_card.hpp"

#include <algorithm>
#include <cmath>

#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr float kBorderWidth = 1.0f;

// Whole pixels, so that rows stacked at any scale touch without
// overlapping and every line is sharp.
float whole_pixels(float points) { return std::max(std::round(pt(points)), 1.0f); }

void paint_band(std::span<const TableColumn> columns, bool band_line) {
  const float inner_width = ImGui::GetContentRegionAvail().x;
  // The dummy reserves the band in the layout, so the rows area starts below it; the painting then
  // fills its rectangle.
  ImGui::Dummy(ImVec2(inner_width, whole_pixels(kTableBandHeight)));
  const ImRect band(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImDrawList* painter = ImGui::GetWindowDrawList();
  painter->AddRectFilled(band.Min, band.Max, tone_colour(Tone::Hover));
  if (band_line) {
    painter->AddRectFilled(ImVec2(band.Min.x, band.Max.y - whole_pixels(kBorderWidth)), band.Max,
                           tone_colour(Tone::Border));
  }
  const ImFont* font = ui_font(kSmallText);
  for (const TableColumn& column : columns) {
    if (column.title == nullptr) continue;
    paint_text(painter, font, ImVec2(band.Min.x + pt(column.x), band.GetCenter().y - font->FontSize * 0.5f),
               tone_colour(Tone::MutedText), column.title);
  }
}

}  // namespace

float table_row_pixels() { return whole_pixels(kTableRowHeight); }

TableCard::TableCard(const char* id, std::span<const TableColumn> columns, std::size_t row_count, bool band_line) {
  const ImVec2 available = ImGui::GetContentRegionAvail();
  const float border = whole_pixels(kBorderWidth);
  const float band = whole_pixels(kTableBandHeight);
  // At one pixel per point, three rows want 2 + 32 + 108 = 142 pixels. With 100 left the card is
  // 100 high and its rows scroll; with 20 left it is still 34.
  const float wanted = 2.0f * border + band + static_cast<float>(row_count) * whole_pixels(kTableRowHeight);
  // Never shorter than its band, even when little is left below it.
  const float height = std::max(std::min(wanted, std::floor(available.y)), 2.0f * border + band);

  ImGui::PushStyleColor(ImGuiCol_ChildBg, tone_colour(Tone::CardFill));
  ImGui::PushStyleColor(ImGuiCol_Border, tone_colour(Tone::Border));
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, pt(2.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, border);
  // The border lies on the card's edge; what is inside starts past it.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(border, border));
  ImGui::BeginChild(id, ImVec2(available.x, height), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(3);
  // Rows touch: nothing between stacked items.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  paint_band(columns, band_line);

  // The rows area is transparent and square-cornered, so the card's own fill shows through.
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.0f);
  ImGui::BeginChild("##rows", ImVec2(0.0f, 0.0f), false);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
}

TableCard::~TableCard() {
  ImGui::EndChild();
  // Pushed after the card's child began, so popped before that child ends; the two colours were
  // pushed before it and go last.
  ImGui::PopStyleVar();  // the item spacing
  ImGui::EndChild();
  ImGui::PopStyleColor(2);
}

TableRow TableCard::row(const char* id, ImU32 fill) {
  TableRow row;
  row.clicked = ImGui::InvisibleButton(id, ImVec2(ImGui::GetContentRegionAvail().x, whole_pixels(kTableRowHeight)));
  // Acts on the last item, so it has to follow the button directly.
  ImGui::SetItemAllowOverlap();
  row.hovered = ImGui::IsItemHovered();
  record_widget(id);
  row.rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  // A row scrolled out of view has still taken its height, which keeps the scroll range right;
  // just its painting is skipped.
  if (!ImGui::IsItemVisible()) return row;
  ImDrawList* painter = ImGui::GetWindowDrawList();
  if ((fill & IM_COL32_A_MASK) != 0) {
    painter->AddRectFilled(row.rect.Min, row.rect.Max, fill);
  } else if (row.hovered) {
    painter->AddRectFilled(row.rect.Min, row.rect.Max, tone_colour(Tone::Hover));
  }
  // Drawn after the fill and within the row's own height, so it stays visible and adds nothing to
  // the step between rows.
  painter->AddRectFilled(ImVec2(row.rect.Min.x, row.rect.Max.y - whole_pixels(kBorderWidth)), row.rect.Max,
                         tone_colour(Tone::Border));
  return row;
}

// Paints into the current window's draw list, so call it while the card is open to have the text
// clipped with the rows.
void paint_row_cell(const TableRow& row, const TableColumn& column, std::string_view text, const ImFont* font,
                    ImU32 colour) {
  paint_cell_text(ImGui::GetWindowDrawList(), row.rect, column.x, column.width, text, font, colour);
}

}  // namespace zuna::desktop
