/*
 * Builds the toolkit's style from the palette and installs it when the look changes. app_style
 * gives sizes in points and depends only on its argument; apply_theme also sets the process-wide
 * dark flag, scales the sizes to pixels and replaces the live style. The caller's AppliedLook
 * remembers what was installed, so a frame with the same mode and scale stops early.
 */
#include "ui/theme.hpp"

#include "ui/palette.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Uses the lookup that takes the mode as an argument, so a style can be built for either mode
// whatever the process-wide flag says.
ImVec4 colour(Tone tone, bool dark) { return ImGui::ColorConvertU32ToFloat4(tone_colour(tone, dark)); }

// Plain points: apply_theme scales them later, so a scrollbar of 10 becomes 15 pixels at a scale
// of 1.5. Scaling here as well would count twice.
void apply_app_style(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8.0f, 8.0f);
  style.FramePadding = ImVec2(12.0f, 6.0f);  // the inner space of buttons
  style.WindowPadding = ImVec2(12.0f, 8.0f);  // menus and pop-ups
  style.IndentSpacing = 16.0f;
  style.ScrollbarSize = 10.0f;
  style.GrabMinSize = 28.0f;
  style.WindowRounding = 2.0f;
  style.ChildRounding = 2.0f;
  style.PopupRounding = 2.0f;
  style.FrameRounding = 2.0f;
  style.GrabRounding = 2.0f;
  style.ScrollbarRounding = 2.0f;
  style.TabRounding = 2.0f;
  style.WindowBorderSize = 1.0f;
  style.PopupBorderSize = 1.0f;
  style.FrameBorderSize = 1.0f;
  style.ChildBorderSize = 0.0f;
  style.DisabledAlpha = 0.4f;
}

void set_colours(ImGuiStyle& style, bool dark) {
  ImVec4* c = style.Colors;
  const ImVec4 clear(0.0f, 0.0f, 0.0f, 0.0f);
  c[ImGuiCol_Text] = colour(Tone::MainText, dark);
  c[ImGuiCol_TextDisabled] = colour(Tone::MutedText, dark);
  c[ImGuiCol_WindowBg] = colour(Tone::CardFill, dark);
  // Clear, so a child area shows the background of whatever it is drawn on.
  c[ImGuiCol_ChildBg] = clear;
  c[ImGuiCol_PopupBg] = colour(Tone::CardFill, dark);
  c[ImGuiCol_Border] = colour(Tone::StrongBorder, dark);
  c[ImGuiCol_BorderShadow] = clear;
  c[ImGuiCol_FrameBg] = colour(Tone::CardFill, dark);
  c[ImGuiCol_FrameBgHovered] = colour(Tone::Hover, dark);
  c[ImGuiCol_FrameBgActive] = colour(Tone::AccentTint, dark);
  c[ImGuiCol_TitleBg] = colour(Tone::CardFill, dark);
  c[ImGuiCol_TitleBgActive] = colour(Tone::Hover, dark);
  c[ImGuiCol_TitleBgCollapsed] = colour(Tone::CardFill, dark);
  c[ImGuiCol_MenuBarBg] = colour(Tone::CardFill, dark);
  c[ImGuiCol_ScrollbarBg] = clear;
  c[ImGuiCol_ScrollbarGrab] = colour(Tone::StrongBorder, dark);
  c[ImGuiCol_ScrollbarGrabHovered] = colour(Tone::MutedText, dark);
  c[ImGuiCol_ScrollbarGrabActive] = colour(Tone::Accent, dark);
  c[ImGuiCol_CheckMark] = colour(Tone::Accent, dark);
  c[ImGuiCol_SliderGrab] = colour(Tone::Accent, dark);
  c[ImGuiCol_SliderGrabActive] = colour(Tone::PrimaryBorder, dark);
  c[ImGuiCol_Button] = colour(Tone::CardFill, dark);
  c[ImGuiCol_ButtonHovered] = colour(Tone::Hover, dark);
  c[ImGuiCol_ButtonActive] = colour(Tone::AccentTint, dark);
  c[ImGuiCol_Header] = colour(Tone::AccentTint, dark);  // the selection
  c[ImGuiCol_HeaderHovered] = colour(Tone::Hover, dark);
  c[ImGuiCol_HeaderActive] = colour(Tone::AccentTint, dark);
  // Separators take the fainter border tone, while frames and pop-ups use the strong one.
  c[ImGuiCol_Separator] = colour(Tone::Border, dark);
  c[ImGuiCol_SeparatorHovered] = colour(Tone::Accent, dark);
  c[ImGuiCol_SeparatorActive] = colour(Tone::Accent, dark);
  c[ImGuiCol_TableHeaderBg] = colour(Tone::Hover, dark);
  c[ImGuiCol_TableBorderStrong] = colour(Tone::StrongBorder, dark);
  c[ImGuiCol_TableBorderLight] = colour(Tone::Border, dark);
  c[ImGuiCol_TableRowBg] = clear;
  c[ImGuiCol_TableRowBgAlt] = clear;  // no striped rows
  c[ImGuiCol_TextSelectedBg] = colour(Tone::AccentTint, dark);
  c[ImGuiCol_NavHighlight] = colour(Tone::Accent, dark);
}

}  // namespace

ImGuiStyle app_style(bool dark) {
  ImGuiStyle style;
  if (dark) {
    // Fills the whole colour table first, so entries that set_colours does not name still suit the
    // mode.
    ImGui::StyleColorsDark(&style);
  } else {
    ImGui::StyleColorsLight(&style);
  }
  apply_app_style(style);
  set_colours(style, dark);
  return style;
}

void apply_theme(bool dark, AppliedLook& look) {
  // Comes before the early return, so the flag painters read is right even when the style needs no
  // rebuild.
  set_dark_mode_active(dark);
  const float scale = pixels_per_point();
  if (look.applied && look.dark == dark && look.scale == scale) return;
  // Starts from unscaled sizes each time because ScaleAllSizes multiplies in place: scaling the
  // live style twice by 1.5 would turn a spacing of 8 into 18 instead of 12.
  ImGuiStyle style = app_style(dark);
  style.ScaleAllSizes(scale);
  // Replaces the whole style, so changes made directly to the live one are lost at the next change
  // of mode or scale.
  ImGui::GetStyle() = style;
  look = AppliedLook{true, dark, scale};
}

}  // namespace zuna::desktop
