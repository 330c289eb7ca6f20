#pragma once
// The fonts of the screens, baked for the current pixels per point only (the
// text scale times the display scale). A change of either bakes them anew
// before the next frame, as a change of theme is applied then.

#include <cstdint>
#include <optional>
#include <string>

#include <imgui.h>

namespace zuna::desktop {

enum class FontFamily : std::uint8_t { Proportional, Strong, Monospace };

struct TextStyle {
  float size;  // points
  FontFamily family = FontFamily::Proportional;
};

// The type scale of the screens, smallest first.
inline constexpr TextStyle kNoteText{11.0f};  // hints and notes, muted
inline constexpr TextStyle kBadgeText{11.5f, FontFamily::Strong};
inline constexpr TextStyle kSmallText{12.0f};
inline constexpr TextStyle kFieldLabelText{12.0f, FontFamily::Strong};
inline constexpr TextStyle kSubtitleText{13.0f};
inline constexpr TextStyle kMonospaceText{13.0f, FontFamily::Monospace};
inline constexpr TextStyle kBodyText{14.0f};
inline constexpr TextStyle kButtonText{14.0f};
inline constexpr TextStyle kCardTitleText{15.0f, FontFamily::Strong};
inline constexpr TextStyle kSectionTitleText{16.0f, FontFamily::Strong};
inline constexpr TextStyle kLockTitleText{18.0f, FontFamily::Strong};
inline constexpr TextStyle kPageTitleText{20.0f, FontFamily::Strong};

// The style in the strong or the monospace family at the same size.
constexpr TextStyle strong(TextStyle style) noexcept { return TextStyle{style.size, FontFamily::Strong}; }
constexpr TextStyle monospace(TextStyle style) noexcept { return TextStyle{style.size, FontFamily::Monospace}; }

// The bytes of the three font files; none for a file that could not be read.
struct UiFontBytes {
  std::optional<std::string> proportional;
  std::optional<std::string> strong;
  std::optional<std::string> monospace;
};

// The fonts to bake from. A family without a file takes the embedded
// fallback font, which also lends every font the glyphs its file lacks. The
// bytes stay for as long as the program runs.
void set_ui_font_bytes(UiFontBytes fonts);

// Bakes every size the screens use into the atlas for `pixels_per_point`,
// in place of what it held. It touches no toolkit context, so it may run on
// another thread while no context exists.
void bake_ui_fonts(ImFontAtlas& atlas, float pixels_per_point);

// The atlas the fonts were baked into is being deleted: nothing is baked.
void forget_ui_fonts() noexcept;

// Bakes the fonts into the current context's atlas when they were baked for
// other pixels per point, or not yet, and makes the new body font the
// toolkit's default. True when it did: the renderer must upload the atlas
// again. Only outside a frame.
bool refresh_ui_fonts();
// The fonts were baked for other pixels per point than the current ones: a
// frame drawn now is not to be shown.
bool ui_fonts_stale() noexcept;

// The font for the size; a size that was not baked gets the nearest one of
// its family. Its pixel size is `font->FontSize`.
ImFont* ui_font(TextStyle style);
// The body font of a masked field: every character is drawn as a bullet.
ImFont* masked_field_font();

// The character whose glyph, a diamond with a question mark, every font
// draws for a character it has no glyph for (U+FFFD among them). It is the
// control character SUBSTITUTE, which no text shows otherwise.
inline constexpr ImWchar kReplacementGlyph = 0x001A;

}  // namespace zuna::desktop
