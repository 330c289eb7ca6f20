/*
 * Shows the audit log as a table of four columns and, for an admin, a button that exports the
 * report. The column layout is worked out once per frame from the available width and shared by
 * the card and the rows. A list clipper limits the work to the rows near the view. The export
 * click is kept in a request and acted on after the card has closed, when no row still refers to
 * the log.
 */
#include "screens/audit_page.hpp"

#include <algorithm>

#include "app/app.hpp"
#include "app/audit_actions.hpp"
#include "app/user_texts.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/wrapping_row.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Left edges in points from the row's start, in ascending order; event_rows depends on that order.
constexpr std::array<float, 4> kColumnX{16.0f, 130.0f, 260.0f, 470.0f};
constexpr std::array<const char*, 4> kColumnTitles{"Zaman", "Operatör", "Eylem", "Ayrıntı"};
constexpr float kMinCellWidth = 40.0f;

// What the page's clicks asked for, carried out once it is drawn.
struct AuditRequests {
  bool export_report = false;
};

// Returns whether the export was asked for.
bool audit_report_export_ui() {
  constexpr const char* kButton = "Rapor dışa aktar (KVKK)";
  constexpr std::string_view kHint = "Yazdırılabilir; yalnız üstveri taşır.";
  WrappingRow row;
  row.next(button_width(kButton, false));
  const bool clicked = framed_button(kButton, secondary_look()).clicked;
  const ImFont* font = ui_font(kNoteText);
  // text_width measures pixels, while the row counts in points.
  row.next(to_points(text_width(font, kHint)));
  row_label(kHint, font, tone_colour(Tone::MutedText), 32.0f);
  return clicked;
}

void empty_log_notice() {
  add_space(24.0f);
  const ImFont* font = ui_font(kBodyText);
  constexpr std::string_view text = "Henüz kayıtlı olay yok.";
  centred_label(text, font, tone_colour(Tone::MutedText));
  record_widget(text);
}

void event_rows(const App& app, TableCard& card, const std::array<TableColumn, 4>& columns) {
  const AuditLog& log = app.audit_log;
  const std::size_t count = audit_page_row_count(log);
  const ImFont* time_font = ui_font(monospace(kSmallText));
  const ImFont* body_font = ui_font(kBodyText);
  const ImFont* detail_font = ui_font(kSubtitleText);
  // A clock before the epoch counts as 0.
  const std::int64_t now = std::max<std::int64_t>(app.services.clock->unix_seconds(), 0);
  ImGuiListClipper clipper;
  // The clipper derives the visible range from one fixed height, so each row must be exactly this
  // high.
  clipper.Begin(static_cast<int>(count), table_row_pixels());
  while (clipper.Step()) {
    for (int position = clipper.DisplayStart; position < clipper.DisplayEnd; ++position) {
      const AuditEvent& event = audit_page_row(log, static_cast<std::size_t>(position));
      // All rows use the identity "##event"; the position tells them apart.
      ImGui::PushID(position);
      // Neither selectable nor hovered: every row keeps the card's fill.
      const TableRow row = card.row("##event", tone_colour(Tone::CardFill));
      ImGui::PopID();
      // Tests the row just submitted, so no other item may come between. A skipped row has already
      // taken its place in the layout.
      if (!ImGui::IsItemVisible()) continue;
      const std::string_view action = audit_action_label(event.action);
      // The first cell stays empty here; the loop below puts the formatted time in its place.
      const std::string_view cells[] = {{}, event.actor, action, audit_detail(event.action, event.target)};
      const std::string time = format_time_ago(event.at, now);
      const ImFont* fonts[] = {time_font, body_font, body_font, detail_font};
      const Tone tones[] = {Tone::MutedText, Tone::MainText, Tone::MainText, Tone::MutedText};
      for (std::size_t i = 0; i < columns.size(); ++i) {
        // Columns lose their titles from the right, so the first one without a title ends the row.
        if (columns[i].title == nullptr) break;
        paint_row_cell(row, columns[i], i == 0 ? std::string_view(time) : cells[i], fonts[i], tone_colour(tones[i]));
      }
      record_widget(action);
    }
  }
}

}  // namespace

// At width 600 all four columns are titled and 106, 122, 202 and 106 wide. At 500 the limit is
// 420, so the last one, at 470, has no title.
std::array<TableColumn, 4> audit_columns(float width) {
  std::array<TableColumn, 4> columns{};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const float x = kColumnX[i];
    // A column ends 8 before the next one; the last ends 24 before the right edge.
    const float end = i + 1 < columns.size() ? kColumnX[i + 1] - 8.0f : width - 16.0f - 8.0f;
    // The minimum also covers a column that is not drawn: at width 500 the last would be 6 wide
    // and gets 40.
    columns[i] = TableColumn{x < width - 80.0f ? kColumnTitles[i] : nullptr, x, std::max(end - x, kMinCellWidth)};
  }
  return columns;
}

void draw_audit_page(App& app) {
  AuditRequests requests;
  if (app.role == Role::Admin) {
    requests.export_report = audit_report_export_ui();
    add_space(8.0f);
  }
  const std::array<TableColumn, 4> columns = audit_columns(to_points(ImGui::GetContentRegionAvail().x));
  const std::size_t rows = audit_page_row_count(app.audit_log);
  {
    // Room for the notice of an empty log.
    TableCard card("##audit_table", columns, rows == 0 ? 2 : rows);
    // The same count decides here and sizes the clipper in event_rows, so the two agree.
    if (rows == 0) {
      empty_log_notice();
    } else {
      event_rows(app, card, columns);
    }
  }
  if (requests.export_report) export_audit_report(app);
}

}  // namespace zuna::desktop
