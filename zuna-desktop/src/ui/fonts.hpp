#pragma once
// The fonts of the screens, baked once for every text scale, so that a
// change of scale only picks other fonts: the atlas is never rebuilt while
// the program runs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <imgui.h>

namespace zuna::desktop {

enum class FontFamily : std::uint8_t { Proportional, Strong, Monospace };

struct TextStyle {
  float size;  // points
  FontFamily family = FontFamily::Proportional;
};

inline constexpr TextStyle kHeadingText{20.0f};
inline constexpr TextStyle kBodyText{14.0f};
inline constexpr TextStyle kButtonText{14.0f};
inline constexpr TextStyle kSmallText{12.0f};
inline constexpr TextStyle kMonospaceText{13.0f, FontFamily::Monospace};

// The bytes of the three font files; none for a file that could not be read.
struct UiFontBytes {
  std::optional<std::string> proportional;
  std::optional<std::string> strong;
  std::optional<std::string> monospace;
};

// Adds every size the screens use, at every text scale (percent), to the
// atlas before it is built. A missing font is replaced by the toolkit's own
// font. The bytes are kept for as long as the program runs: the atlas reads
// them in place.
void add_ui_fonts(ImFontAtlas& atlas, std::span<const std::uint32_t> scale_percents, UiFontBytes fonts);
// After the atlas was built: makes the masked-field fonts draw bullets.
void finish_ui_fonts();

// The font for the size at the current zoom; a size that was not baked gets
// the nearest one of its family. Its pixel size is `font->FontSize`.
ImFont* ui_font(TextStyle style);
inline ImFont* ui_font(float size, FontFamily family = FontFamily::Proportional) {
  return ui_font(TextStyle{size, family});
}
// The body font of a masked field: every character is drawn as a bullet.
ImFont* masked_field_font();

}  // namespace zuna::desktop
