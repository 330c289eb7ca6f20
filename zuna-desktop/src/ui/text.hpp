#pragma once
// Text laid out on one line: measured, cut to a width with "…", painted.
// Outside text goes through here, never through a format string.

#include <string>
#include <string_view>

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

}  // namespace zuna::desktop
