/*
 * Measures, shortens and draws text passed as begin and end pointers, so a view needs no
 * terminating zero. `paint_text` writes straight to a draw list at a given position, while the two
 * labels are toolkit items that take part in the layout.
 */
#include "ui/text.hpp"

#include <cfloat>
#include <vector>

namespace zuna::desktop {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: of the bytes C3 A9 the first starts a code
// point and the second does not.
bool starts_code_point(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

float text_width(const ImFont* font, std::string_view text) {
  if (text.empty()) return 0.0f;
  return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

std::string fit_text_to_width(const ImFont* font, std::string_view text, float max_width) {
  // One row only: a line break ends what can be shown.
  const std::size_t line_end = text.find('\n');
  const std::string_view line = text.substr(0, line_end);
  if (line_end == std::string_view::npos && text_width(font, line) <= max_width) return std::string(text);

  // Code point starts of the line; the widths of their prefixes only grow.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (starts_code_point(line[i])) cuts.push_back(i);
  }
  // Negative when not even the ellipsis fits; no prefix passes then, and the ellipsis comes back
  // alone.
  const float room = max_width - text_width(font, kEllipsis);
  std::size_t low = 0;  // prefixes up to cuts[low - 1] fit
  std::size_t high = cuts.size();
  while (low < high) {
    // Rounding up keeps `mid` above `low`, so the search ends. With 7-pixel letters, "abcd" and
    // room for 15, it tries 2 (14 fits), then 3 (21 does not), and yields "ab…".
    const std::size_t mid = (low + high + 1) / 2;
    const std::size_t end = mid < cuts.size() ? cuts[mid] : line.size();
    if (text_width(font, line.substr(0, end)) <= room) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  const std::size_t end = low < cuts.size() ? cuts[low] : line.size();
  return std::string(line.substr(0, end)) + std::string(kEllipsis);
}

void paint_text(ImDrawList* painter, const ImFont* font, ImVec2 position, ImU32 colour, std::string_view text) {
  if (text.empty()) return;
  painter->AddText(font, font->FontSize, position, colour, text.data(), text.data() + text.size());
}

void text_label(std::string_view text, const ImFont* font, ImU32 colour) {
  ImGui::PushFont(const_cast<ImFont*>(font));
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

void wrapped_text_label(std::string_view text, const ImFont* font, ImU32 colour) {
  ImGui::PushTextWrapPos(0.0f);
  text_label(text, font, colour);
  ImGui::PopTextWrapPos();
}

}  // namespace zuna::desktop
