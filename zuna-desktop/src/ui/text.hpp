#pragma once
// Text laid out on one line or wrapped: measured, cut to a width with "…",
// painted. Outside text goes through here, never through a format string.

#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace zuna::desktop {

inline constexpr std::string_view kEllipsis = "…";

// Width in pixels of the text in the font at its baked size.
float text_width(const ImFont* font, std::string_view text);

// The text whole when its first line fits `max_width` pixels; otherwise the
// longest start that fits together with "…", then "…".
std::string fit_text_to_width(const ImFont* font, std::string_view text, float max_width);

void paint_text(ImDrawList* painter, const ImFont* font, ImVec2 position, ImU32 colour, std::string_view text);

// A label of outside text: shown as it is, never formatted.
void text_label(std::string_view text, const ImFont* font, ImU32 colour);
// The same, wrapped at the right edge of the space available.
void wrapped_text_label(std::string_view text, const ImFont* font, ImU32 colour);
// The label above a field: small strong muted text, close to the field.
void field_label(std::string_view text);
// Wrapped, at most `max_height` pixels high: what does not fit is cut at the
// end of the last line that does, which ends with "…".
void capped_text_label(std::string_view text, const ImFont* font, ImU32 colour, float max_height);
// Wrapped at the space available, each line centred in it.
void centred_label(std::string_view text, const ImFont* font, ImU32 colour);

// The lines of the text wrapped at `width` pixels: between words, and inside
// a word that is wider than a whole line; line breaks are kept.
std::vector<std::string_view> wrapped_lines(const ImFont* font, std::string_view text, float width);

}  // namespace zuna::desktop
