/*
 * Draws the table of matching entries, and the message shown in its place when nothing matches.
 * entry_columns decides from the width and the role which columns exist; the header band and the
 * rows both follow it. Rows go through a list clipper, which is also told to include a selected
 * row that the keyboard moved out of view. Clicks are stored in the caller's TableRequests as
 * entry ids, and a click on the copy area takes precedence over selecting the row.
 */
#include "screens/entries_table.hpp"

#include <algorithm>
#include <array>

#include "app/app.hpp"
#include "app/entries_actions.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Used for the column and for its clickable area, so that the two coincide.
constexpr float kCopyWidth = 120.0f;
constexpr std::string_view kCopyText = "Şifre kopyala";

// A strip 3 points wide along the row's left edge, painted over its fill.
void paint_selection(const TableRow& row) {
  ImGui::GetWindowDrawList()->AddRectFilled(row.rect.Min, ImVec2(row.rect.Min.x + pt(3.0f), row.rect.Max.y),
                                            tone_colour(Tone::Accent));
}

void rotation_cell(const TableRow& row, const TableColumn& column, const PublicEntry& entry, std::int64_t now) {
  const std::optional<RotationBadge> badge = rotation_badge(entry, now);
  if (!badge) return;
  const ImVec2 min(row.rect.Min.x + pt(column.x), row.rect.Min.y + pt(8.0f));
  const ImVec2 max(min.x + pt(column.width), row.rect.Min.y + pt(28.0f));
  // The badge is a laid out item and moves the cursor; putting it back keeps the next row in its
  // place.
  const ImVec2 after = ImGui::GetCursorScreenPos();
  // Cuts a long badge at the column's end. Intersecting with the current clip keeps it inside the
  // scrolled table too.
  ImGui::PushClipRect(min, max, true);
  ImGui::SetCursorScreenPos(min);
  status_badge(badge->text, tone_colour(badge->overdue ? Tone::Danger : Tone::Warning));
  ImGui::PopClipRect();
  ImGui::SetCursorScreenPos(after);
}

// The last 120 points of the row: a clickable area of its own.
bool copy_cell(const TableRow& row, const PublicEntry& entry) {
  const ImVec2 after = ImGui::GetCursorScreenPos();
  // Lies on top of the row's own item, so one click can concern both; entries_table settles which
  // one counts.
  ImGui::SetCursorScreenPos(ImVec2(row.rect.Max.x - pt(kCopyWidth), row.rect.Min.y));
  const std::string id = "##copy:" + std::string(entry.id.view());
  const bool clicked = ImGui::InvisibleButton(id.c_str(), ImVec2(pt(kCopyWidth), row.rect.GetHeight()));
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  record_widget(std::string(entry.taxpayer_name.view()) + " · " + std::string(kCopyText));
  const ImFont* font = ui_font(kBodyText);
  // Right-aligned, 16 points from the row's edge, while the clickable area reaches right up to it.
  const float x = row.rect.Max.x - pt(16.0f) - text_width(font, kCopyText);
  paint_text(ImGui::GetWindowDrawList(), font, ImVec2(x, row.rect.GetCenter().y - font->FontSize * 0.5f),
             tone_colour(hovered ? Tone::PrimaryFill : Tone::Accent), kCopyText);
  ImGui::SetCursorScreenPos(after);
  return clicked;
}

void empty_icon() {
  const float size = 44.0f;
  // Centres the icon; in an area narrower than the icon the offset is 0 rather than negative.
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((ImGui::GetContentRegionAvail().x - pt(size)) * 0.5f, 0.0f));
  // Reserves the square in the layout; the shapes below are painted over it.
  ImGui::Dummy(pt(size, size));
  const ImRect square(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImDrawList* painter = ImGui::GetWindowDrawList();
  painter->AddRectFilled(square.Min, square.Max, tone_colour(Tone::AccentTint), pt(2.0f));
  // 11 from each side of 44 leaves an inner square of 22.
  const float inset = pt(11.0f);
  painter->AddRect(ImVec2(square.Min.x + inset, square.Min.y + inset), ImVec2(square.Max.x - inset, square.Max.y - inset),
                   tone_colour(Tone::Accent), pt(1.0f), 0, pt(1.5f));
  painter->AddCircle(square.GetCenter(), pt(3.5f), tone_colour(Tone::Accent), 0, pt(1.5f));
}

}  // namespace

// At width 800 with the copy column the name gets 800 - 152 - 150 - 148 - 120 = 230, the VKN
// starts at 254, the user at 374, the rotation at 524 and copy at 680. The name takes what the
// fixed columns leave, but at least 60.
EntryColumns entry_columns(float width, bool viewer) {
  const float a = viewer ? 0.0f : 120.0f;
  const float u = width >= 700.0f ? 150.0f : 0.0f;
  const float s = width >= 560.0f ? 148.0f : 0.0f;
  const float n = std::max(width - 152.0f - u - s - a, 60.0f);
  const float v = 16.0f + n + 8.0f;
  EntryColumns columns{{"Mükellef", 16.0f, n}, {"VKN", v, 112.0f}, {}, {}, {}};
  // The limits 700 and 560 must be the ones used for u and s, or space would be kept for a column
  // that is not there.
  if (width >= 700.0f) columns.userid = TableColumn{"Kullanıcı", v + 120.0f, 142.0f};
  if (width >= 560.0f) columns.rotation = TableColumn{"Şifre durumu", v + 120.0f + u, 140.0f};
  // Has no title and is left out of the header band; a viewer does not get it.
  if (!viewer) columns.copy = TableColumn{nullptr, width - kCopyWidth, kCopyWidth};
  return columns;
}

void entries_table(App& app, const std::vector<std::size_t>& matches, TableRequests& requests) {
  const EntryColumns columns = entry_columns(to_points(ImGui::GetContentRegionAvail().x), app.role == Role::Viewer);
  std::vector<TableColumn> band{columns.name, columns.vkn};
  for (const auto& column : {columns.userid, columns.rotation}) {
    if (column) band.push_back(*column);
  }
  const std::int64_t now = app.services.clock->unix_seconds();
  TableCard card("##entries_table", band, matches.size(), true);

  // Only the rows in view are drawn; the selected one is brought into view
  // first when the keyboard moved to it.
  EntriesView& view = app.entries_view;
  std::optional<int> selected_row;
  if (view.selected_id) {
    // Finds the row, not the position in app.entries: with matches 2, 5 and 9 and entry 5
    // selected, the row is 1. A selection hidden by the search gives none.
    const auto it = std::find_if(matches.begin(), matches.end(),
                                 [&](std::size_t i) { return app.entries[i].id.view() == *view.selected_id; });
    if (it != matches.end()) selected_row = static_cast<int>(it - matches.begin());
  }
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(matches.size()), table_row_pixels());
  // Must come before the first Step. Without it a row out of view would not be submitted, and
  // there would be nothing to scroll to. The end is exclusive, hence the + 1.
  if (selected_row && view.scroll_to_selected) clipper.ForceDisplayRangeByIndices(*selected_row, *selected_row + 1);
  const ImFont* name_font = ui_font(kBodyText);
  const ImFont* vkn_font = ui_font(kMonospaceText);
  while (clipper.Step()) {
    for (int position = clipper.DisplayStart; position < clipper.DisplayEnd; ++position) {
      const PublicEntry& entry = app.entries[matches[static_cast<std::size_t>(position)]];
      // An empty optional equals no position, so no row is marked without a visible selection.
      const bool selected = position == selected_row;
      const std::string id = "##row:" + std::string(entry.id.view());
      const TableRow row = card.row(id.c_str(), selected ? tone_colour(Tone::AccentTint) : 0);
      record_widget(entry.taxpayer_name.view());
      if (selected) {
        paint_selection(row);
        if (view.scroll_to_selected) {
          // Cleared when the row is really submitted; while the search hides the selection, the
          // wish to scroll stays set.
          view.scroll_to_selected = false;
          ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY);
        }
      }
      // Asks about the row's own item, so it has to stand before the cells that submit items
      // themselves.
      if (ImGui::IsItemVisible()) {
        paint_row_cell(row, columns.name, entry.taxpayer_name.view(), name_font, tone_colour(Tone::MainText));
        paint_row_cell(row, columns.vkn, entry.vkn.view(), vkn_font, tone_colour(Tone::MutedText));
        if (columns.userid) {
          paint_row_cell(row, *columns.userid, entry.userid.view(), name_font, tone_colour(Tone::MainText));
        }
        if (columns.rotation) rotation_cell(row, *columns.rotation, entry, now);
      }
      // Submitted even for a row that was not painted. Without the column the call is skipped, so
      // a viewer has no copy area.
      const bool copy = columns.copy && copy_cell(row, entry);
      if (copy) requests.copy = std::string(entry.id.view());
      // Copying a password leaves the selection as it was.
      if (row.clicked && !copy) requests.select = std::string(entry.id.view());
    }
  }
}

void records_empty_state(const App& app, TableRequests& requests) {
  add_space(32.0f);
  // Entries exist but the search matches none: a single line, without the icon and the buttons to
  // add entries.
  if (!app.entries.empty()) {
    centred_label("Aramanla eşleşen kayıt yok.", ui_font(kBodyText), tone_colour(Tone::MutedText));
    return;
  }
  empty_icon();
  add_space(8.0f);
  centred_label("Henüz kayıt yok", ui_font(kSectionTitleText), tone_colour(Tone::MainText));
  centred_label("İlk mükellefi ekleyin — ya da elinizdeki listeyi içe aktarın.", ui_font(kBodyText),
                tone_colour(Tone::MutedText));
  if (app.role == Role::Viewer) return;
  add_space(16.0f);
  // Centres the two buttons as a pair, taken to be 190 points wide. The number does not follow the
  // labels, so longer texts would need a new one.
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                       std::max((ImGui::GetContentRegionAvail().x - pt(190.0f)) * 0.5f, 0.0f));
  if (framed_button("Yeni kayıt", accent_look()).clicked) requests.new_entry = true;
  ImGui::SameLine();
  if (framed_button("İçe aktar", secondary_look()).clicked) requests.import_file = true;
}

}  // namespace zuna::desktop
