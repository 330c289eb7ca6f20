#include "screens/side_panel.hpp"

#include <array>
#include <optional>
#include <string>

#include "app/app.hpp"
#include "app/role_labels.hpp"
#include "app/session_actions.hpp"
#include "app/user_texts.hpp"
#include "screens/role_look.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr std::string_view kLocalDataNote = "Veriler bu bilgisayarda, şifreli.";

struct NavigationItem {
  const char* label;
  Page page;
};

constexpr std::array<NavigationItem, 4> kNavigation{{
    {"Kayıtlar", Page::Entries},
    {"Denetim", Page::Audit},
    {"Operatörler", Page::Operators},
    {"Ayarlar", Page::Settings},
}};

constexpr float kRowHeight = 36.0f;

// What the panel's clicks asked for, carried out once it is drawn.
struct SidePanelRequests {
  std::optional<Page> page;
  bool lock = false;
};

void navigation_row(const App& app, const NavigationItem& item, SidePanelRequests& requests) {
  const float width = ImGui::GetWindowWidth();
  const bool clicked = ImGui::InvisibleButton(item.label, ImVec2(width, pt(kRowHeight)));
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  record_widget(item.label);
  const ImRect row(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImDrawList* painter = ImGui::GetWindowDrawList();
  const bool selected = app.page == item.page;
  if (selected) {
    painter->AddRectFilled(row.Min, row.Max, tone_colour(Tone::SidePanelSelected));
    painter->AddRectFilled(row.Min, ImVec2(row.Min.x + pt(3.0f), row.Max.y), tone_colour(Tone::Accent));
  } else if (hovered) {
    painter->AddRectFilled(row.Min, row.Max, white_alpha(10));
  }
  const ImFont* font = ui_font(kBodyText);
  paint_text(painter, font, ImVec2(row.Min.x + pt(16.0f), row.GetCenter().y - font->FontSize * 0.5f),
             selected ? kWhite : tone_colour(Tone::SidePanelText), item.label);
  add_space(2.0f);
  if (clicked) requests.page = item.page;
}

float line_height(const ImFont* font) { return font->FontSize; }

void bottom_block(const App& app, SidePanelRequests& requests) {
  const ImFont* note_font = ui_font(kNoteText);
  const ImFont* badge_font = ui_font(kBadgeText);
  const float spacing = pt(8.0f);
  const float margin_y = pt(12.0f);
  const float badge = line_height(badge_font) + pt(6.0f);
  // The note wraps in a narrow panel.
  const float note_lines = static_cast<float>(
      wrapped_lines(note_font, kLocalDataNote, ImGui::GetWindowWidth() - 2.0f * pt(16.0f)).size());
  const float height = badge + spacing + note_lines * line_height(note_font) + spacing + pt(32.0f);
  // Filled from the bottom upwards: the block starts where it ends at the
  // panel's bottom edge, unless the panel is too short for that.
  const float top = ImGui::GetWindowHeight() - margin_y - height;
  if (top > ImGui::GetCursorPosY() + margin_y) ImGui::SetCursorPosY(top - margin_y);

  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, pt(8.0f, 8.0f));
  {
    Margin margin(16.0f, 12.0f);
    const Role role = *app.role;
    status_badge(app.operator_name + " · " + std::string(short_role_label(role)), role_tone(role));
    wrapped_text_label(kLocalDataNote, note_font, tone_colour(Tone::SidePanelMuted));
    const ButtonLook look{.border = white_alpha(60), .text = tone_colour(Tone::SidePanelText)};
    if (framed_button("Kilitle", look, ImVec2(margin.width(), 32.0f)).clicked) requests.lock = true;
  }
  ImGui::PopStyleVar();
}

}  // namespace

void side_panel_header(ImU32 brand, std::string_view version, ImU32 version_colour) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, pt(10.0f, 0.0f));
  paint_brand_mark(28.0f, brand);
  ImGui::SameLine();
  ImGui::BeginGroup();
  text_label("Zarvel", ui_font(kCardTitleText), kWhite);
  text_label(version, ui_font(kNoteText), version_colour);
  ImGui::EndGroup();
  ImGui::PopStyleVar();
}

void side_panel_ui(App& app) {
  if (!app.role || !app.vault) return;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  {
    Margin margin(16.0f, 14.0f);
    side_panel_header(tone_colour(Tone::PrimaryFill), kVersionText, tone_colour(Tone::SidePanelMuted));
  }
  ImGui::Dummy(ImVec2(ImGui::GetWindowWidth(), pt(1.0f)));
  ImGui::GetWindowDrawList()->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), white_alpha(20));
  add_space(8.0f);

  SidePanelRequests requests;
  for (const NavigationItem& item : kNavigation) {
    if (item.page == Page::Operators && app.role != Role::Admin) continue;
    navigation_row(app, item, requests);
  }
  bottom_block(app, requests);
  ImGui::PopStyleVar();

  if (requests.page) {
    app.page = *requests.page;
    // Also when the page was already shown: the list is read afresh. Reading
    // it can find the vault locked, which signs out.
    if (*requests.page == Page::Operators) reload_operators(app);
  }
  if (requests.lock) manual_lock(app);
}

}  // namespace zuna::desktop
