#include "screens/operators_page.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "app/operators_actions.hpp"
#include "app/user_texts.hpp"
#include "screens/delete_confirm_button.hpp"
#include "screens/role_look.hpp"
#include "ui/card.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/name_combo.hpp"
#include "ui/palette.hpp"
#include "ui/table_card.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/wrapping_row.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Where each column starts in the band and the rows.
constexpr float kNameX = 16.0f;
// Names end at 16 + 170 = 186, which leaves 14 points before the role column.
constexpr float kNameWidth = 170.0f;
constexpr float kRoleX = 200.0f;
constexpr float kAgeX = 400.0f;
// Titles are shown while the table leaves 120 points right of them; ages
// need a wider table.
constexpr float kTitleRoom = 120.0f;
// Just above this width the age cell still has 560 − 400 − 100 = 60 points.
constexpr float kAgeWidth = 560.0f;

// What a click or an Enter asked for; run once the page is drawn.
struct OperatorsRequests {
  // A copy of the name, so it stays valid while the list it came from is changed.
  std::optional<std::string> remove;
  bool add = false;
  bool change = false;
};

void operator_row(App& app, TableCard& card, const Operator& op, float width, OperatorsRequests& requests) {
  const std::string name(op.name.view());
  const TableRow row = card.row(("##operator:" + name).c_str(), tone_colour(Tone::CardFill));
  record_widget(name);
  const ImVec2 after = ImGui::GetCursorScreenPos();
  const std::string key = "op:" + name;
  const bool armed = app.pending_delete == key;
  const float button = button_width(armed ? "Onayla?" : "Sil", armed);
  // On a narrow page the badge moves left into the name's cell, which is
  // cut shorter, so that it stays clear of the delete button; both end
  // with "…" when even that is not enough.
  const ImFont* badge_font = ui_font(kBadgeText);
  const std::string_view badge = operator_badge_label(op.role);
  const float badge_width = to_points(text_width(badge_font, badge)) + 14.0f;
  const float role_x = std::clamp(width - 16.0f - button - badge_width, kNameX + 60.0f, kRoleX);
  paint_row_cell(row, TableColumn{nullptr, kNameX, std::min(kNameWidth, role_x - kNameX - 14.0f)}, name,
                 ui_font(kBodyText), tone_colour(Tone::MainText));
  ImGui::SetCursorScreenPos(
      ImVec2(row.rect.Min.x + pt(role_x), row.rect.GetCenter().y - (badge_font->FontSize + pt(6.0f)) * 0.5f));
  status_badge(badge, role_tone(op.role), width - role_x - 16.0f - button);
  if (width > kAgeWidth) {
    paint_row_cell(row, TableColumn{nullptr, kAgeX, width - kAgeX - 100.0f}, format_time_ago(op.created_at),
                   ui_font(kBodyText), tone_colour(Tone::MutedText));
  }
  ImGui::SetCursorScreenPos(
      ImVec2(row.rect.Max.x - pt(8.0f + button), row.rect.GetCenter().y - pt(16.0f)));
  if (delete_confirm_button(app, key)) requests.remove = name;
  ImGui::SetCursorScreenPos(after);
}

void operator_table(App& app, OperatorsRequests& requests) {
  const float width = to_points(ImGui::GetContentRegionAvail().x);
  // A null title leaves the heading out. At 510 points the limit is 390, so "Rol" at 200 is shown
  // and "Eklendi" at 400 is not.
  const auto title = [&](const char* text, float x) { return width - kTitleRoom > x ? text : nullptr; };
  const std::array<TableColumn, 3> band{{
      {title("Operatör", kNameX), kNameX, kNameWidth},
      {title("Rol", kRoleX), kRoleX, kAgeX - kRoleX - 8.0f},
      {title("Eklendi", kAgeX), kAgeX, 100.0f},
  }};
  TableCard card("##operators_table", band, app.operators.size());
  // No vertical spacing, so the rows join up without gaps.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, pt(8.0f, 0.0f));
  for (const Operator& op : app.operators) operator_row(app, card, op, width, requests);
  ImGui::PopStyleVar();
}

void add_card(App& app, OperatorsRequests& requests) {
  OperatorForm& form = app.operator_form;
  PageCard card;
  card_title("Operatör ekle");
  field_label("Ad");
  text_input("##new_operator_name", form.new_operator_name);
  field_label("Rol");
  role_choice("##new_operator_role", form.new_operator_role);
  field_label("Geçici parola");
  if (text_input("##new_operator_password", form.new_operator_password).submitted) {
    requests.add = true;
  }
  WrappingRow row;
  row.next(button_width("Operatör ekle", true));
  if (framed_button("Operatör ekle", accent_look()).clicked) requests.add = true;
  const std::string hint = "asistan rolünde şifre anahtarı üretilmez · en az " + std::to_string(kMinPasswordChars) +
                           " karakter";
  // The hint follows the button while the line has room for it, else it
  // wraps below it.
  if (row.next(to_points(text_width(ui_font(kNoteText), hint)))) {
    row_label(hint, ui_font(kNoteText), tone_colour(Tone::MutedText), 32.0f);
  } else {
    wrapped_text_label(hint, ui_font(kNoteText), tone_colour(Tone::MutedText));
  }
}

void operator_combo(App& app) {
  std::vector<NameChoice> choices;
  choices.reserve(app.operators.size());
  for (const Operator& op : app.operators) choices.push_back({std::string(op.name.view()), {}});
  name_combo("##rotate_operator", app.operator_form.rotate_operator_name, choices,
             {.placeholder = "operatör seç", .width = 200.0f, .padding_y = 8.0f});
}

void password_card(App& app, OperatorsRequests& requests) {
  PageCard card;
  card_title("Parola değiştir");
  // The combo box, the field and the button on 32-point lines, each centred
  // in its line; what does not fit goes on to the next.
  WrappingRow row;
  float line_top = ImGui::GetCursorPosY();
  bool first = true;
  const auto place_next = [&](float width, float height) {
    if (!row.next(width) && !std::exchange(first, false)) line_top += pt(32.0f) + ImGui::GetStyle().ItemSpacing.y;
    ImGui::SetCursorPosY(line_top + (pt(32.0f) - height) * 0.5f);
  };
  place_next(200.0f, ui_font(kBodyText)->FontSize + pt(16.0f));
  operator_combo(app);
  place_next(200.0f, ui_font(kBodyText)->FontSize + pt(12.0f));
  text_input("##rotate_password", app.operator_form.rotate_password, {.hint = "yeni parola", .width = 200.0f});
  place_next(button_width("Değiştir", false), pt(32.0f));
  if (framed_button("Değiştir", secondary_look()).clicked) requests.change = true;
  wrapped_text_label("Son yönetici silinemez; kendi hesabını da oturum açıkken silemezsin.", ui_font(kNoteText),
                     tone_colour(Tone::MutedText));
}

}  // namespace

void draw_operators_page(App& app) {
  OperatorsRequests requests;
  ImGui::BeginChild("##operators_scroll", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_NoBackground);
  operator_table(app, requests);
  add_space(12.0f);
  add_card(app, requests);
  add_space(12.0f);
  password_card(app, requests);
  add_space(12.0f);
  ImGui::EndChild();
  // Requests made in the same frame run in this order: the removal, then the addition, then the
  // password change.
  if (requests.remove) remove_operator_named(app, *requests.remove);
  if (requests.add) add_operator_from_form(app);
  if (requests.change) change_operator_password(app);
}

}  // namespace zuna::desktop
