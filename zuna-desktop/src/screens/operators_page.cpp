#include "screens/operators_page.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <optional>
#include <string>
#include <utility>

#include "app/app.hpp"
#include "app/operators_actions.hpp"
#include "app/user_texts.hpp"
#include "screens/delete_confirm_button.hpp"
#include "ui/card.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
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
constexpr float kNameWidth = 170.0f;
constexpr float kRoleX = 200.0f;
constexpr float kAgeX = 400.0f;
// Titles are shown while the table leaves 120 points right of them; ages
// need a wider table.
constexpr float kTitleRoom = 120.0f;
constexpr float kAgeWidth = 560.0f;

constexpr std::array<Role, 3> kRoleChoices{Role::Viewer, Role::Editor, Role::Admin};
constexpr std::array<const char*, 3> kRoleChoiceLabels{"asistan", "yetkili", "yönetici"};

// What a click or an Enter asked for; run once the page is drawn.
struct OperatorsRequests {
  std::optional<std::string> remove;
  bool add = false;
  bool change = false;
};

ImU32 badge_tone(Role role) {
  switch (role) {
    case Role::Viewer: return tone_colour(Tone::Warning);
    case Role::Editor: return tone_colour(Tone::Accent);
    case Role::Admin: break;
  }
  return tone_colour(Tone::Success);
}

const ImFont* note_font() { return ui_font(11.0f); }

void field_label(std::string_view text) {
  text_label(text, ui_font(kSmallText.size, FontFamily::Strong), tone_colour(Tone::MutedText));
  add_space(-4.0f);
}

void card_title(std::string_view text) {
  text_label(text, ui_font(15.0f, FontFamily::Strong), tone_colour(Tone::MainText));
  add_space(8.0f);
}

// Its content spans the page, less the card's margins and borders.
float card_content_width() { return to_points(ImGui::GetContentRegionAvail().x) - 34.0f; }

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
  const ImFont* badge_font = ui_font(11.5f, FontFamily::Strong);
  const std::string_view badge = operator_badge_label(op.role);
  const float badge_width = to_points(text_width(badge_font, badge)) + 14.0f;
  const float role_x = std::clamp(width - 16.0f - button - badge_width, kNameX + 60.0f, kRoleX);
  paint_row_cell(row, TableColumn{nullptr, kNameX, std::min(kNameWidth, role_x - kNameX - 14.0f)}, name,
                 ui_font(kBodyText), tone_colour(Tone::MainText));
  ImGui::SetCursorScreenPos(
      ImVec2(row.rect.Min.x + pt(role_x), row.rect.GetCenter().y - (badge_font->FontSize + pt(6.0f)) * 0.5f));
  status_badge(badge, badge_tone(op.role), width - role_x - 16.0f - button);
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
  const auto title = [&](const char* text, float x) { return width - kTitleRoom > x ? text : nullptr; };
  const std::array<TableColumn, 3> band{{
      {title("Operatör", kNameX), kNameX, kNameWidth},
      {title("Rol", kRoleX), kRoleX, kAgeX - kRoleX - 8.0f},
      {title("Eklendi", kAgeX), kAgeX, 100.0f},
  }};
  TableCard card("##operators_table", band, app.operators.size());
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, pt(8.0f, 0.0f));
  for (const Operator& op : app.operators) operator_row(app, card, op, width, requests);
  ImGui::PopStyleVar();
}

void add_card(App& app, OperatorsRequests& requests) {
  OperatorForm& form = app.operator_form;
  Card card(card_content_width(), 16.0f);
  card_title("Operatör ekle");
  field_label("Ad");
  text_input("##new_operator_name", form.new_operator_name, false, nullptr, false);
  field_label("Rol");
  std::size_t current = 0;
  while (current < kRoleChoices.size() && kRoleChoices[current] != form.new_operator_role) ++current;
  if (auto chosen = segmented_choice("##new_operator_role", current, kRoleChoiceLabels)) {
    form.new_operator_role = kRoleChoices[*chosen];
  }
  field_label("Geçici parola");
  if (text_input("##new_operator_password", form.new_operator_password, true, nullptr, false).submitted) {
    requests.add = true;
  }
  WrappingRow row;
  row.next(button_width("Operatör ekle", true));
  if (framed_button("Operatör ekle", accent_look()).clicked) requests.add = true;
  const std::string hint = "asistan rolünde şifre anahtarı üretilmez · en az " + std::to_string(kMinPasswordChars) +
                           " karakter";
  // The hint follows the button while the line has room for it, else it
  // wraps below it.
  if (row.next(to_points(text_width(note_font(), hint)))) {
    row_label(hint, note_font(), tone_colour(Tone::MutedText), 32.0f);
  } else {
    wrapped_text_label(hint, note_font(), tone_colour(Tone::MutedText));
  }
}

void operator_combo(App& app) {
  OperatorForm& form = app.operator_form;
  ImGui::PushFont(ui_font(kBodyText));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, pt(10.0f, 8.0f));
  ImGui::SetNextItemWidth(pt(200.0f));
  const std::string preview = form.rotate_operator_name.empty() ? std::string("operatör seç") : form.rotate_operator_name;
  const bool open = ImGui::BeginCombo("##rotate_operator", preview.c_str());
  record_widget("##rotate_operator");
  if (open) {
    for (std::size_t i = 0; i < app.operators.size(); ++i) {
      const std::string name(app.operators[i].name.view());
      ImGui::PushID(static_cast<int>(i));
      if (selectable_label("##choice", name, name == form.rotate_operator_name)) {
        form.rotate_operator_name = name;
        ImGui::CloseCurrentPopup();
      }
      record_widget(name);
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopStyleVar();
  ImGui::PopFont();
}

// Its own size, not the row's width.
void fixed_width_password_field(App& app, float width) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float saved_right = window->ContentRegionRect.Max.x;
  const float saved_work = window->WorkRect.Max.x;
  window->ContentRegionRect.Max.x = window->WorkRect.Max.x = ImGui::GetCursorScreenPos().x + pt(width);
  text_input("##rotate_password", app.operator_form.rotate_password, true, "yeni parola", false);
  window->ContentRegionRect.Max.x = saved_right;
  window->WorkRect.Max.x = saved_work;
}

void password_card(App& app, OperatorsRequests& requests) {
  Card card(card_content_width(), 16.0f);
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
  fixed_width_password_field(app, 200.0f);
  place_next(button_width("Değiştir", false), pt(32.0f));
  if (framed_button("Değiştir", secondary_look()).clicked) requests.change = true;
  wrapped_text_label("Son yönetici silinemez; kendi hesabını da oturum açıkken silemezsin.", note_font(),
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
  if (requests.remove) remove_operator_named(app, *requests.remove);
  if (requests.add) add_operator_from_form(app);
  if (requests.change) change_operator_password(app);
}

}  // namespace zuna::desktop
