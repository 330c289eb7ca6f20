#pragma once
// The card every table of the program sits in: a header band with the
// column titles, then rows of one height in a scroll area, touching, each
// ending with a line in the border colour. Sizes are in points, each taken
// to whole pixels at the current scale.

#include <cstddef>
#include <span>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

namespace zuna::desktop {

inline constexpr float kTableBandHeight = 32.0f;
inline constexpr float kTableRowHeight = 36.0f;

// A row's height in whole pixels at the current scale, as the card draws
// it: the step of a list clipper over the rows.
float table_row_pixels();

struct TableColumn {
  const char* title;  // none for a column without one
  float x;            // from the left edge of the band or the row
  float width;
};

struct TableRow {
  ImRect rect;  // pixels
  bool hovered = false;
  bool clicked = false;
};

// The card while the scope lives: it takes the width available where it
// starts and the height its band and `row_count` rows need, at most what is
// left below it. `band_line` draws a line along the band's bottom edge.
class TableCard {
 public:
  TableCard(const char* id, std::span<const TableColumn> columns, std::size_t row_count, bool band_line = false);
  TableCard(const TableCard&) = delete;
  TableCard& operator=(const TableCard&) = delete;
  ~TableCard();

  // The next row, as wide as the scroll area. It senses clicks and lets
  // items drawn over it take their own; it is filled with `fill` when one
  // is given (alpha not 0), else with the hovered-row colour while hovered.
  TableRow row(const char* id, ImU32 fill = 0);
};

// The column's text in the row: one line cut with "…" at the column's
// width, at its x, centred vertically.
void paint_row_cell(const TableRow& row, const TableColumn& column, std::string_view text, const ImFont* font,
                    ImU32 colour);

}  // namespace zuna::desktop
