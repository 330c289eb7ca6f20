/*
 * Draws the shared buttons, fields, badges and labels on top of ImGui's item system. Buttons,
 * badges and the brand mark first submit an invisible or empty item, which reserves the layout
 * space, and then paint over the rectangle ImGui reports for it. Sizes from callers are points and
 * pass through pt(), while measured text and item rectangles are already pixels. The text fields
 * instead wrap the toolkit's editor in a pushed font and style and a narrowed window, all undone
 * before they return.
 */
#include "ui/widgets.hpp"

#include <algorithm>
#include <cfloat>
#include <type_traits>

#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr float kCornerRadius = 2.0f;

// Measuring in button_width and painting in framed_button both take the font from here, so the
// reserved width matches the drawn label.
const ImFont* button_font(bool strong_label) { return ui_font(strong_label ? strong(kButtonText) : kButtonText); }

// Asks about the item submitted last, so it has to run before another item is submitted.
void hand_cursor_on_hover() {
  if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

// `rect` is in pixels but `border_width` in points. A fully transparent fill or border is skipped,
// so a link look, with 0 for both, paints nothing here.
void paint_frame(const ImRect& rect, ImU32 fill, ImU32 border, float border_width) {
  ImDrawList* painter = ImGui::GetWindowDrawList();
  if ((fill & IM_COL32_A_MASK) != 0) painter->AddRectFilled(rect.Min, rect.Max, fill, pt(kCornerRadius));
  if (border_width > 0.0f && (border & IM_COL32_A_MASK) != 0) {
    painter->AddRect(rect.Min, rect.Max, border, pt(kCornerRadius), 0, pt(border_width));
  }
}

// Goes by the colour value, not by a Tone, so `tone` has to come from tone_colour under the theme
// now in force. Any colour that matches none of the three gets the accent tint.
ImU32 tint_of(ImU32 tone) {
  if (tone == tone_colour(Tone::Success)) return tone_colour(Tone::SuccessTint);
  if (tone == tone_colour(Tone::Warning)) return tone_colour(Tone::WarningTint);
  if (tone == tone_colour(Tone::Danger)) return tone_colour(Tone::DangerTint);
  return tone_colour(Tone::AccentTint);
}

// The available width ends `width` points right of the cursor while it
// stands, unless `width` is 0.
class FieldWidth {
 public:
  explicit FieldWidth(float width) : window_(width > 0.0f ? ImGui::GetCurrentWindow() : nullptr) {
    if (!window_) return;
    saved_content_right_ = window_->ContentRegionRect.Max.x;
    saved_work_right_ = window_->WorkRect.Max.x;
    // With the cursor at 100 pixels, a width of 200 points and 1.5 pixels per point, both right
    // edges move to 400.
    window_->ContentRegionRect.Max.x = window_->WorkRect.Max.x = ImGui::GetCursorScreenPos().x + pt(width);
  }
  // A copy would write the saved edges back a second time.
  FieldWidth(const FieldWidth&) = delete;
  FieldWidth& operator=(const FieldWidth&) = delete;
  ~FieldWidth() {
    // A null window marks the width 0, where nothing was saved or changed.
    if (!window_) return;
    window_->ContentRegionRect.Max.x = saved_content_right_;
    window_->WorkRect.Max.x = saved_work_right_;
  }

 private:
  ImGuiWindow* window_;
  float saved_content_right_ = 0.0f;
  float saved_work_right_ = 0.0f;
};

template <typename Text>
FieldResponse styled_field(const char* id, Text& text, const FieldOptions& options) {
  // Declared first and so destroyed last: the narrowed edges stand until the editor has been
  // submitted and the styles popped.
  const FieldWidth width(options.width);
  ImGui::PushFont(ui_font(kBodyText));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, pt(10.0f, 6.0f));
  if (options.error) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, pt(1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, tone_colour(Tone::Danger));
  }
  // ImGui counts a negative width back from the right edge, so this fills the line up to the edge
  // that FieldWidth may have moved.
  ImGui::SetNextItemWidth(-FLT_MIN);
  const EditOptions edit{.hint = options.hint};
  FieldResponse response;
  // The branch has to be chosen at compile time, since each editor call need only compile for its
  // own text type.
  if constexpr (std::is_same_v<Text, SecretString>) {
    response = edit_secret(id, text, edit);
  } else {
    response = edit_text(id, text, edit);
  }
  record_widget(id);
  // The same condition as for the pushes above; a mismatch would leave ImGui's style stacks
  // unbalanced for everything drawn later.
  if (options.error) {
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
  }
  ImGui::PopStyleVar();
  ImGui::PopFont();
  return response;
}

}  // namespace

// The default minimum height of 32 stays, so a link takes as much height as a plain button beside
// it.
ButtonLook link_look() noexcept {
  return ButtonLook{.fill = 0, .border = 0, .border_width = 0.0f, .text = tone_colour(Tone::Accent)};
}

// The text is measured in pixels and converted before the padding of 12 points a side is added: 90
// pixels at 1.5 pixels per point give 60 + 24 = 84 points.
float button_width(std::string_view label, bool strong_label) {
  return to_points(text_width(button_font(strong_label), label)) + 2.0f * 12.0f;
}

// The label is also the ImGui identity, so two buttons with equal labels need different ID scopes.
// A height below `look.min_height` is raised to it.
Response framed_button(const char* label, const ButtonLook& look, ImVec2 size) {
  const ImFont* font = button_font(look.strong);
  const float width = size.x > 0.0f ? size.x : button_width(label, look.strong);
  const float height = std::max(size.y, look.min_height);
  Response response;
  // The hover, rectangle and visibility queries below all refer to this item, so no other item may
  // come in between.
  response.clicked = ImGui::InvisibleButton(label, pt(width, height));
  response.hovered = ImGui::IsItemHovered();
  hand_cursor_on_hover();
  record_widget(label);
  const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  if (ImGui::IsItemVisible()) paint_frame(rect, look.fill, look.border, look.border_width);
  // Also out of view, so that the text reports where it was laid out; the
  // toolkit skips glyphs outside the clip rectangle.
  const std::string_view text(label);
  const ImVec2 text_size(text_width(font, text), font->FontSize);
  // The spare space is halved; when the button is narrower than its label the offset turns
  // negative and the text overhangs equally on both sides.
  const ImVec2 position(rect.Min.x + (rect.GetWidth() - text_size.x) * 0.5f,
                        rect.Min.y + (rect.GetHeight() - text_size.y) * 0.5f);
  paint_text(ImGui::GetWindowDrawList(), font, position, look.text, text);
  return response;
}

void page_header(std::string_view title, std::string_view subtitle) {
  text_label(title, ui_font(kPageTitleText), tone_colour(Tone::MainText));
  wrapped_text_label(subtitle, ui_font(kSubtitleText), tone_colour(Tone::MutedText));
  add_space(4.0f);
}

// The 14 and 6 points are the padding of 7 at each side and 3 above and below. A `max_width` of
// 100 leaves 86 points for the text, and one under 14 leaves 0. The unlimited default skips the
// fitting. `clicked` stays false, since a Dummy takes no clicks.
Response status_badge(std::string_view label, ImU32 tone, float max_width) {
  const ImFont* font = ui_font(kBadgeText);
  const std::string shown =
      max_width < FLT_MAX ? fit_text_to_width(font, label, std::max(pt(max_width - 14.0f), 0.0f)) : std::string(label);
  const std::string_view text(shown);
  const ImVec2 text_size(text_width(font, text), font->FontSize);
  ImGui::Dummy(ImVec2(text_size.x + pt(14.0f), text_size.y + pt(6.0f)));
  Response response;
  response.hovered = ImGui::IsItemHovered();
  // Recorded under the full label, even when a shortened one is shown.
  record_widget(label);
  const ImVec2 min = ImGui::GetItemRectMin();
  if (ImGui::IsItemVisible()) {
    ImGui::GetWindowDrawList()->AddRectFilled(min, ImGui::GetItemRectMax(), tint_of(tone), pt(kCornerRadius));
  }
  paint_text(ImGui::GetWindowDrawList(), font, ImVec2(min.x + pt(7.0f), min.y + pt(3.0f)), tone, text);
  return response;
}

ButtonLook accent_look() noexcept {
  return ButtonLook{.fill = tone_colour(Tone::PrimaryFill),
                    .border = tone_colour(Tone::PrimaryBorder),
                    .text = kWhite,
                    .strong = true};
}

ButtonLook secondary_look() noexcept {
  return ButtonLook{.fill = tone_colour(Tone::CardFill),
                    .border = tone_colour(Tone::StrongBorder),
                    .text = tone_colour(Tone::MainText)};
}

bool primary_button(const char* label) {
  // The available width is in pixels, and framed_button scales its size up again, hence the
  // conversion. If no width is left, framed_button falls back to the label's own width.
  return framed_button(label, accent_look(), ImVec2(to_points(ImGui::GetContentRegionAvail().x), 36.0f)).clicked;
}

FieldResponse text_input(const char* id, std::string& text, const FieldOptions& options) {
  return styled_field(id, text, options);
}

FieldResponse text_input(const char* id, SecretString& text, const FieldOptions& options) {
  return styled_field(id, text, options);
}

std::optional<std::size_t> segmented_choice(const char* id, std::size_t current,
                                            std::span<const char* const> labels) {
  std::optional<std::size_t> clicked;
  // Keeps equal labels in two different groups from sharing an identity.
  ImGui::PushID(id);
  const ImVec2 start = ImGui::GetCursorScreenPos();
  float x = start.x;
  float bottom = start.y;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // A `current` past the last label simply leaves no segment selected.
    const bool selected = i == current;
    const ButtonLook look = selected ? accent_look() : secondary_look();
    // ImGui moves the cursor to a new line after each item, so every segment is placed by hand at
    // the row's top.
    ImGui::SetCursorScreenPos(ImVec2(x, start.y));
    if (framed_button(labels[i], look, ImVec2(button_width(labels[i], look.strong), 32.0f)).clicked) clicked = i;
    // Neighbours overlap by one point, so their borders meet.
    x = ImGui::GetItemRectMax().x - pt(1.0f);
    bottom = std::max(bottom, ImGui::GetItemRectMax().y);
  }
  if (!labels.empty()) {
    // Moves below the tallest segment; the empty item then makes ImGui count the hand-placed row
    // in the window's content.
    ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
  }
  ImGui::PopID();
  return clicked;
}

BrandMarkGeometry brand_mark_geometry(float size) {
  const float inset = 0.22f * size;
  const float inner = size - 2.0f * inset;
  return BrandMarkGeometry{inset, inner, std::max(size / 18.0f, 1.2f), 0.2f * inner};
}

void paint_brand_mark(float size, ImU32 colour) {
  ImGui::Dummy(pt(size, size));
  // The space is already reserved, so scrolling the mark out of view does not shift the layout.
  if (!ImGui::IsItemVisible()) return;
  const BrandMarkGeometry mark = brand_mark_geometry(size);
  const ImRect square(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  const ImRect inner(ImVec2(square.Min.x + pt(mark.inset), square.Min.y + pt(mark.inset)),
                     ImVec2(square.Max.x - pt(mark.inset), square.Max.y - pt(mark.inset)));
  ImDrawList* painter = ImGui::GetWindowDrawList();
  painter->AddRectFilled(square.Min, square.Max, colour, pt(kCornerRadius));
  painter->AddRect(inner.Min, inner.Max, kWhite, pt(1.0f), 0, pt(mark.line_width));
  painter->AddCircle(inner.GetCenter(), pt(mark.circle_radius), kWhite, 0, pt(mark.line_width));
}

// `max_width` counts from `x_offset`, not from the cell's left edge, so the caller subtracts the
// offset. No item is submitted: the text takes no layout space and no clicks.
void paint_cell_text(ImDrawList* painter, const ImRect& cell, float x_offset, float max_width, std::string_view text,
                     const ImFont* font, ImU32 colour) {
  const std::string shown = fit_text_to_width(font, text, pt(max_width));
  const ImVec2 position(cell.Min.x + pt(x_offset), cell.GetCenter().y - font->FontSize * 0.5f);
  paint_text(painter, font, position, colour, shown);
}

bool selectable_label(const char* id, std::string_view text, bool selected) {
  const ImFont* font = ui_font(kBodyText);
  const ImVec2 padding = pt(12.0f, 6.0f);
  const ImVec2 size(text_width(font, text) + 2.0f * padding.x, font->FontSize + 2.0f * padding.y);
  // `size` is already in pixels, as both the measured text and the padding are, so it is not
  // scaled again.
  const bool clicked = ImGui::InvisibleButton(id, size);
  hand_cursor_on_hover();
  record_widget(id);
  const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  // Selection wins over hover, and the caller keeps which label is selected.
  if (selected) {
    paint_frame(rect, tone_colour(Tone::AccentTint), tone_colour(Tone::Accent), 1.0f);
  } else if (ImGui::IsItemHovered()) {
    paint_frame(rect, tone_colour(Tone::Hover), 0, 0.0f);
  }
  paint_text(ImGui::GetWindowDrawList(), font, ImVec2(rect.Min.x + padding.x, rect.Min.y + padding.y),
             selected ? tone_colour(Tone::Accent) : tone_colour(Tone::MainText), text);
  return clicked;
}

}  // namespace zuna::desktop
