#include "screens/settings_page.hpp"

#include <array>
#include <optional>
#include <span>

#include "app/app.hpp"
#include "app/settings_actions.hpp"
#include "screens/backup_section.hpp"
#include "screens/extension_card.hpp"
#include "ui/card.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// A label's position is the index into kThemeChoices, and likewise for kScaleSteps and
// kAutoLockChoices below, so order and count must change together with those arrays.
constexpr std::array<const char*, 3> kThemeLabels{"Sistem", "Açık", "Koyu"};
constexpr std::array<const char*, 4> kScaleLabels{"%90", "%100", "%115", "%130"};
constexpr std::array<const char*, 3> kAutoLockLabels{"5 dk", "10 dk", "30 dk"};
constexpr const char* kAutostartLabel = "Windows açılınca zuna tepside beklesin";

// What the rows asked for; run once the page is drawn.
struct SettingsRequests {
  std::optional<Theme> theme;
  std::optional<std::uint32_t> scale;
  std::optional<std::uint64_t> auto_lock;
  std::optional<bool> autostart;
};

// A card spanning the page, opened by its heading.
class SettingsCard {
 public:
  explicit SettingsCard(std::string_view heading) { card_title(heading); }

 private:
  PageCard card_;
};

// The width in points of segments side by side; neighbours overlap by one.
float segments_width(std::span<const char* const> labels, std::size_t current) {
  float width = 1.0f;
  for (std::size_t i = 0; i < labels.size(); ++i) width += button_width(labels[i], i == current) - 1.0f;
  return width;
}

// The row's label in a 150 × 32 area, vertically centred; the control,
// `control_width` points wide, follows on the same line, or below the label
// on a card too narrow for both.
void setting_row_label(std::string_view label, float control_width) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float room = to_points(ImGui::GetContentRegionAvail().x);
  ImGui::Dummy(pt(150.0f, 32.0f));
  const ImFont* font = ui_font(kBodyText);
  paint_text(ImGui::GetWindowDrawList(), font, ImVec2(start.x, start.y + (pt(32.0f) - font->FontSize) * 0.5f),
             tone_colour(Tone::MutedText), label);
  record_widget(label);
  if (150.0f + to_points(ImGui::GetStyle().ItemSpacing.x) + control_width <= room) ImGui::SameLine();
}

void theme_setting_row(const App& app, SettingsRequests& requests) {
  setting_row_label("Tema", segments_width(kThemeLabels, theme_segment(app.theme)));
  if (auto chosen = segmented_choice("##tema", theme_segment(app.theme), kThemeLabels)) {
    requests.theme = kThemeChoices[*chosen];
  }
}

void text_scale_setting_row(const App& app, SettingsRequests& requests) {
  const std::size_t current = text_scale_segment(app.scale_percent);
  setting_row_label("Yazı ölçeği", segments_width(kScaleLabels, current));
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float right = start.x + ImGui::GetContentRegionAvail().x;
  if (auto chosen = segmented_choice("##olcek", current, kScaleLabels)) requests.scale = kScaleSteps[*chosen];
  const ImVec2 below = ImGui::GetCursorScreenPos();
  // The hint follows the last segment on the same line, or goes below the
  // segments when the card is too narrow for it; the segments overlap by
  // one point.
  constexpr std::string_view kHint = "Ctrl/Cmd + / − / 0";
  const ImFont* font = ui_font(kNoteText);
  const float beside = start.x + pt(segments_width(kScaleLabels, current) + 12.0f);
  if (beside + text_width(font, kHint) <= right) {
    ImGui::SetCursorScreenPos(ImVec2(beside, start.y + (pt(32.0f) - font->FontSize) * 0.5f));
    text_label(kHint, font, tone_colour(Tone::MutedText));
    ImGui::SetCursorScreenPos(below);
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
  } else {
    ImGui::SetCursorScreenPos(ImVec2(start.x, below.y));
    text_label(kHint, font, tone_colour(Tone::MutedText));
  }
}

void auto_lock_setting_row(const App& app, SettingsRequests& requests) {
  setting_row_label("Otomatik kilit", segments_width(kAutoLockLabels, auto_lock_segment(app.auto_lock_secs)));
  if (auto chosen = segmented_choice("##kilit", auto_lock_segment(app.auto_lock_secs), kAutoLockLabels)) {
    requests.auto_lock = kAutoLockChoices[*chosen];
  }
}

void clipboard_clear_setting_row() {
  constexpr std::string_view kFixed = "30 saniye (sabit)";
  const ImFont* font = ui_font(kBodyText);
  setting_row_label("Pano temizleme", to_points(text_width(font, kFixed)));
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (pt(32.0f) - font->FontSize) * 0.5f);
  text_label(kFixed, font, tone_colour(Tone::MainText));
}

void autostart_checkbox(App& app, SettingsRequests& requests) {
  // The checkbox flips only this local copy. The next frame asks autostart_state again, so the box
  // shows the state in force and not merely the click.
  bool on = autostart_state(app);
  ImGui::PushFont(ui_font(kBodyText));
  if (ImGui::Checkbox(kAutostartLabel, &on)) requests.autostart = on;
  record_widget(kAutostartLabel);
  ImGui::PopFont();
}

}  // namespace

void settings_page_ui(App& app, bool administrator) {
  SettingsRequests requests;
  {
    SettingsCard card("Görünüm");
    theme_setting_row(app, requests);
    text_scale_setting_row(app, requests);
  }
  add_space(12.0f);
  {
    SettingsCard card("Güvenlik");
    auto_lock_setting_row(app, requests);
    clipboard_clear_setting_row();
    autostart_checkbox(app, requests);
  }
  if (administrator) {
    // The backup section draws its own heading "Yedek".
    add_space(12.0f);
    {
      PageCard card;
      backup_section_ui(app, "Yedek");
    }
    add_space(12.0f);
    {
      SettingsCard card(kExtensionCardHeading);
      draw_extension_card(app);
    }
  }
  if (requests.theme) choose_theme(app, *requests.theme);
  if (requests.scale) choose_text_scale(app, *requests.scale);
  if (requests.auto_lock) choose_auto_lock(app, *requests.auto_lock);
  if (requests.autostart) set_autostart(app, *requests.autostart);
}

}  // namespace zuna::desktop
