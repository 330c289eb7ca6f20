#pragma once
// The widgets every screen shares, so that they all have one look. Sizes
// are in points; painters take rectangles in pixels as the toolkit gives
// them. Labels are the program's own texts; outside text is only ever
// painted or shown unformatted, behind "##" identities.

#include <cfloat>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/text_fields.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop {

struct Response {
  bool hovered = false;
  bool clicked = false;
};

struct ButtonLook {
  ImU32 fill = 0;  // none when transparent
  ImU32 border = 0;
  float border_width = 1.0f;
  ImU32 text = 0;
  bool strong = false;
  float min_height = 32.0f;
};

// The accent style: the primary fill and border, white strong text.
ButtonLook accent_look() noexcept;
// The secondary style: the card fill, the strong border, the main text.
ButtonLook secondary_look() noexcept;
// Only the text, in the link colour.
ButtonLook link_look() noexcept;

// Width in points of a button for the label with the style's inner space.
float button_width(std::string_view label, bool strong);

// A button drawn in the given look; `size` in points, 0 for a side: as wide
// as its label needs, as high as `min_height`.
Response framed_button(const char* label, const ButtonLook& look, ImVec2 size = ImVec2(0.0f, 0.0f));

// The title in 20 pt strong text, the subtitle in 13 pt muted text below.
void page_header(std::string_view title, std::string_view subtitle);

// The text in 11.5 pt strong on the tint that belongs to the tone; a badge
// wider than `max_width` points is cut to it with "…".
Response status_badge(std::string_view text, ImU32 tone, float max_width = FLT_MAX);

// Full width, 36 high, white strong label on the primary fill.
bool primary_button(const char* label);

struct FieldOptions {
  const char* hint = nullptr;  // shown while the field is empty
  bool error = false;          // the border in the danger colour
  float width = 0.0f;          // points; 0: the available width
};

// A field in the body font with the fields' inner space. A secret field is
// masked: every character is drawn as a bullet.
FieldResponse text_input(const char* id, std::string& text, const FieldOptions& options = {});
FieldResponse text_input(const char* id, SecretString& text, const FieldOptions& options = {});

// Segments touching each other; the index clicked in this frame, also the
// current one.
std::optional<std::size_t> segmented_choice(const char* id, std::size_t current,
                                            std::span<const char* const> labels);

// The brand mark: a rounded square with a white square and circle inside.
void paint_brand_mark(float size, ImU32 colour);

// Its measures in points for a square of `size` points.
struct BrandMarkGeometry {
  float inset;       // of the inner square, on every side
  float inner_size;  // of the inner square
  float line_width;
  float circle_radius;
};
BrandMarkGeometry brand_mark_geometry(float size);

// One line of text in the cell, cut with "…" at `max_width`, left at
// `x_offset` and centred vertically.
void paint_cell_text(ImDrawList* painter, const ImRect& cell, float x_offset, float max_width, std::string_view text,
                     const ImFont* font, ImU32 colour);

// A clickable label of outside text; `id` is its identity.
bool selectable_label(const char* id, std::string_view text, bool selected);

}  // namespace zuna::desktop
