/*
 * Measures, cuts, wraps and draws text, all at the font's baked size. Labels end in text_label,
 * which hands the bytes to the toolkit unformatted and reports their rectangle to the test
 * recorder. The capped and centred labels first split the text with wrapped_lines, whose results
 * are views into the caller's text and hold no copy.
 */
#include "ui/text.hpp"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"

namespace zuna::desktop {
namespace {

// UTF-8 continuation bytes look like 10xxxxxx: in "é" (C3 A9), C3 starts the character and A9 does
// not, so cutting only at starts never splits a character.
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
  // A text with a line break is cut even when its first line fits: "ab\ncd" becomes "ab…" if there
  // is room.
  if (line_end == std::string_view::npos && text_width(font, line) <= max_width) return std::string(text);

  // Code point starts of the line; the widths of their prefixes only grow.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (starts_code_point(line[i])) cuts.push_back(i);
  }
  // Negative when not even the "…" fits; then no prefix passes the test below and "…" alone is
  // returned.
  const float room = max_width - text_width(font, kEllipsis);
  std::size_t low = 0;  // prefixes up to cuts[low - 1] fit
  std::size_t high = cuts.size();
  while (low < high) {
    // Rounds up so that `low = mid` makes progress: with low 2 and high 3, rounding down would
    // give 2 for ever.
    const std::size_t mid = (low + high + 1) / 2;
    // `mid` counts the code points kept, so cuts[mid] is the first one left out. For "aéb" the
    // cuts are 0, 1 and 3: keeping 2 ends at byte 3, keeping 3 at the line's end.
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
  const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  record_text(text, position, ImVec2(position.x + size.x, position.y + size.y));
  painter->AddText(font, font->FontSize, position, colour, text.data(), text.data() + text.size());
}

void text_label(std::string_view text, const ImFont* font, ImU32 colour) {
  ImGui::PushFont(const_cast<ImFont*>(font));
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  record_text(text, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

void wrapped_text_label(std::string_view text, const ImFont* font, ImU32 colour) {
  ImGui::PushTextWrapPos(0.0f);
  text_label(text, font, colour);
  ImGui::PopTextWrapPos();
}

void field_label(std::string_view text) {
  text_label(text, ui_font(kFieldLabelText), tone_colour(Tone::MutedText));
  // Takes back part of the item spacing, which the app style sets to 8 points, leaving about 4
  // above the field.
  add_space(-4.0f);
}

std::vector<std::string_view> wrapped_lines(const ImFont* font, std::string_view text, float width) {
  // The toolkit's own wrapping, so that these lines break where its
  // wrapped labels do.
  std::vector<std::string_view> lines;
  const char* s = text.data();
  const char* end = text.data() + text.size();
  // Scale 1 is the baked size, the one text_width measures at.
  const float scale = 1.0f;
  while (s < end) {
    const char* line_end = font->CalcWordWrapPositionA(scale, s, end, std::max(width, 1.0f));
    // At least one character, so that a line always moves on.
    if (line_end == s) line_end = s + 1;
    while (line_end < end && !starts_code_point(*line_end)) ++line_end;
    std::string_view line(s, static_cast<std::size_t>(line_end - s));
    // The toolkit's wrap position can lie past a line break, so the line is cut at the first one
    // and the next starts right after it. "a\n\nb" gives "a", "" and "b"; a break at the very end
    // adds no empty line.
    if (const std::size_t cut = line.find('\n'); cut != std::string_view::npos) {
      line = line.substr(0, cut);
      line_end = s + cut + 1;
    } else {
      // Blanks where the line broke belong to neither line.
      while (line_end < end && (*line_end == ' ' || *line_end == '\t')) ++line_end;
      // A break right after the skipped blanks ends this same line; left in place, it would
      // produce an extra empty one.
      if (line_end < end && *line_end == '\n') ++line_end;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    lines.push_back(line);
    s = line_end;
  }
  return lines;
}

void capped_text_label(std::string_view text, const ImFont* font, ImU32 colour, float max_height) {
  const float width = ImGui::GetContentRegionAvail().x;
  const std::vector<std::string_view> lines = wrapped_lines(font, text, width);
  // The cast drops the fraction: 50 pixels at font size 16 give 3 lines. The minimum of 1 keeps
  // `fitting - 1` a valid index below.
  const auto fitting = static_cast<std::size_t>(std::max(max_height / font->FontSize, 1.0f));
  if (lines.size() <= fitting) {
    wrapped_text_label(text, font, colour);
    return;
  }
  // The lines that fit, the last of them running on into the rest and cut
  // with "…".
  const std::string_view last = lines[fitting - 1];
  // The subtraction gives an offset only because the lines point into `text` itself.
  std::string shown(text.substr(0, static_cast<std::size_t>(last.data() - text.data())));
  std::string rest(text.substr(static_cast<std::size_t>(last.data() - text.data())));
  // fit_text_to_width stops at a line break, so breaks become blanks to let the last line run on
  // into the following ones.
  for (char& c : rest) {
    if (c == '\n') c = ' ';
  }
  shown += fit_text_to_width(font, rest, width);
  wrapped_text_label(shown, font, colour);
}

void centred_label(std::string_view text, const ImFont* font, ImU32 colour) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float left = ImGui::GetCursorPosX();
  for (const std::string_view line : wrapped_lines(font, text, width)) {
    // A line of 120 pixels in a width of 200 moves 40 to the right; one wider than the space
    // starts at the left edge.
    ImGui::SetCursorPosX(left + std::max((width - text_width(font, line)) * 0.5f, 0.0f));
    text_label(line, font, colour);
  }
}

}  // namespace zuna::desktop
