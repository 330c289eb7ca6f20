#include "ui/fonts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ui/embedded_font.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Latin-1, Latin Extended-A and the few signs the texts use; nothing beyond,
// so that each font's lookup table ends at U+2212.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2013, 0x2014, 0x201C, 0x201D, 0x2022, 0x2022,
    0x2026, 0x2026, 0x2192, 0x2192, 0x2212, 0x2212, 0,
};

constexpr ImWchar kBullet = 0x2022;

// Every size of the type scale, by family: the strong sizes also in the
// proportional family, and the small and the monospace text's in monospace.
constexpr std::array<float, 9> kProportionalSizes{
    kNoteText.size,      kBadgeText.size,        kSmallText.size,     kSubtitleText.size,  kBodyText.size,
    kCardTitleText.size, kSectionTitleText.size, kLockTitleText.size, kPageTitleText.size,
};
constexpr std::array<float, 7> kStrongSizes{
    kBadgeText.size,        kFieldLabelText.size, kBodyText.size,      kCardTitleText.size,
    kSectionTitleText.size, kLockTitleText.size,  kPageTitleText.size,
};
constexpr std::array<float, 2> kMonospaceSizes{kSmallText.size, kMonospaceText.size};

struct BakedFont {
  float size;
  FontFamily family;
  ImFont* font;
  int replacement_rect;  // the atlas rectangle of its replacement glyph
};

struct Baked {
  float pixels_per_point = 0.0f;  // 0: nothing baked
  std::vector<BakedFont> fonts;
  ImFont* masked = nullptr;
};

Baked baked;
UiFontBytes font_files;

const std::optional<std::string>& font_bytes(FontFamily family) {
  switch (family) {
    case FontFamily::Strong: return font_files.strong;
    case FontFamily::Monospace: return font_files.monospace;
    case FontFamily::Proportional: break;
  }
  return font_files.proportional;
}

ImFontConfig font_config() {
  ImFontConfig config;
  // The atlas copies the bytes of a font it does not own, for each font and
  // size: ours are handed over as its own, then taken back (kept_in_place).
  config.FontDataOwnedByAtlas = true;
  // Crisp text at the fixed sizes; horizontal oversampling would triple the
  // atlas for little gain at these sizes.
  config.OversampleH = 1;
  config.PixelSnapH = true;
  return config;
}

// The font just added reads the bytes in place and never frees them: they
// live as long as the program.
ImFont* kept_in_place(ImFontAtlas& atlas, ImFont* font) {
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

ImFont* add_embedded(ImFontAtlas& atlas, float pixels, bool merge) {
  ImFontConfig config = font_config();
  config.MergeMode = merge;
  const std::span<const unsigned char> bytes = embedded_fallback_font();
  void* data = const_cast<unsigned char*>(bytes.data());
  return kept_in_place(atlas,
                       atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), pixels, &config, kGlyphRanges));
}

ImFont* add_font(ImFontAtlas& atlas, FontFamily family, float pixels) {
  const std::optional<std::string>& bytes = font_bytes(family);
  if (!bytes) return add_embedded(atlas, pixels, false);
  ImFontConfig config = font_config();
  void* data = const_cast<char*>(bytes->data());
  ImFont* font = kept_in_place(
      atlas, atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes->size()), pixels, &config, kGlyphRanges));
  // What the file lacks comes from the embedded font; glyphs of the file
  // are never replaced.
  add_embedded(atlas, pixels, true);
  return font;
}

// The replacement glyph's square and advance, from the font's pixel size.
struct ReplacementBox {
  int side;
  float advance;
  float left;
};
ReplacementBox replacement_box(float pixels) {
  const int side = std::max(5, static_cast<int>(std::lround(pixels * 0.9f)));
  const float margin = std::max(1.0f, std::round(pixels * 0.08f));
  return {side, static_cast<float>(side) + 2.0f * margin, margin};
}

int reserve_replacement_glyph(ImFontAtlas& atlas, ImFont* font, float pixels) {
  const ReplacementBox box = replacement_box(pixels);
  // Asked for first, so that a missing glyph (U+FFFD too, which is not
  // baked) draws this one.
  font->FallbackChar = kReplacementGlyph;
  return atlas.AddCustomRectFontGlyph(font, kReplacementGlyph, box.side, box.side, box.advance, ImVec2(box.left, 0.0f));
}

// Paints a diamond with the font's own question mark cut out of it into the
// glyph's rectangle, and sets the glyph beside the question mark's height.
void paint_replacement_glyph(ImFontAtlas& atlas, ImFont& font, int rect_id) {
  const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(rect_id);
  ImFontGlyph* glyph = const_cast<ImFontGlyph*>(font.FindGlyphNoFallback(kReplacementGlyph));
  const ImFontGlyph* question = font.FindGlyphNoFallback('?');
  if (rect == nullptr || glyph == nullptr || question == nullptr || atlas.TexPixelsAlpha8 == nullptr) return;
  const int side = rect->Width;
  const float middle = (question->Y0 + question->Y1) / 2.0f;
  glyph->Y0 = std::round(middle - static_cast<float>(side) / 2.0f);
  glyph->Y1 = glyph->Y0 + static_cast<float>(side);

  const int tex_w = atlas.TexWidth;
  const int tex_h = atlas.TexHeight;
  const int q_x0 = static_cast<int>(std::lround(question->U0 * static_cast<float>(tex_w)));
  const int q_y0 = static_cast<int>(std::lround(question->V0 * static_cast<float>(tex_h)));
  const int q_w = std::max(1, static_cast<int>(std::lround((question->U1 - question->U0) * static_cast<float>(tex_w))));
  const int q_h = std::max(1, static_cast<int>(std::lround((question->V1 - question->V0) * static_cast<float>(tex_h))));
  // The question mark fills the middle 60 % of the diamond's height.
  const float q_scale = 0.6f * static_cast<float>(side) / static_cast<float>(q_h);
  const float q_left = (static_cast<float>(side) - static_cast<float>(q_w) * q_scale) / 2.0f;
  const float q_top = (static_cast<float>(side) - static_cast<float>(q_h) * q_scale) / 2.0f;
  const auto source_alpha = [&](float x, float y) {
    const int sx = static_cast<int>(std::floor((x - q_left) / q_scale));
    const int sy = static_cast<int>(std::floor((y - q_top) / q_scale));
    if (sx < 0 || sy < 0 || sx >= q_w || sy >= q_h) return 0.0f;
    return static_cast<float>(atlas.TexPixelsAlpha8[(q_y0 + sy) * tex_w + q_x0 + sx]) / 255.0f;
  };
  // The shrunk question mark, averaged over 4 × 4 points of each pixel.
  const auto question_alpha = [&](int x, int y) {
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        sum += source_alpha(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4.0f,
                            static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4.0f);
      }
    }
    return sum / 16.0f;
  };

  const float half = static_cast<float>(side) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      // Coverage of the edge, which runs at 45 degrees.
      const float inside = (half - (std::fabs(cx - half) + std::fabs(cy - half))) / std::sqrt(2.0f) + 0.5f;
      const float diamond = std::clamp(inside, 0.0f, 1.0f);
      const float alpha = diamond * (1.0f - question_alpha(x, y));
      atlas.TexPixelsAlpha8[(rect->Y + y) * tex_w + rect->X + x] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
    }
  }
}

// The text scale steps and the display scales give no two values closer.
float rounded_scale(float scale) noexcept { return std::round(scale * 1000.0f) / 1000.0f; }

float current_pixels_per_point() noexcept { return rounded_scale(pixels_per_point()); }

}  // namespace

void set_ui_font_bytes(UiFontBytes fonts) { font_files = std::move(fonts); }

void bake_ui_fonts(ImFontAtlas& atlas, float pixels_per_point) {
  const float scale = rounded_scale(pixels_per_point);
  atlas.Clear();
  baked = Baked{scale, {}, nullptr};
  std::vector<int> rects;
  const auto bake = [&](FontFamily family, const auto& sizes) {
    for (float size : sizes) {
      ImFont* font = add_font(atlas, family, size * scale);
      baked.fonts.push_back({size, family, font, reserve_replacement_glyph(atlas, font, size * scale)});
    }
  };
  bake(FontFamily::Proportional, kProportionalSizes);
  bake(FontFamily::Strong, kStrongSizes);
  bake(FontFamily::Monospace, kMonospaceSizes);
  baked.masked = add_font(atlas, FontFamily::Proportional, kBodyText.size * scale);
  const int masked_rect = reserve_replacement_glyph(atlas, baked.masked, kBodyText.size * scale);
  atlas.Build();

  for (const BakedFont& font : baked.fonts) paint_replacement_glyph(atlas, *font.font, font.replacement_rect);
  paint_replacement_glyph(atlas, *baked.masked, masked_rect);
  // A masked field draws its text with the glyph of '*'.
  if (baked.masked->FindGlyphNoFallback(kBullet)) baked.masked->AddRemapChar('*', kBullet, true);
}

void forget_ui_fonts() noexcept { baked = Baked{}; }

bool ui_fonts_stale() noexcept { return baked.pixels_per_point != current_pixels_per_point(); }

bool refresh_ui_fonts() {
  if (!ui_fonts_stale()) return false;
  ImGuiIO& io = ImGui::GetIO();
  io.FontDefault = nullptr;
  bake_ui_fonts(*io.Fonts, current_pixels_per_point());
  io.FontDefault = ui_font(kBodyText);
  return true;
}

ImFont* ui_font(TextStyle style) {
  ImFont* best = nullptr;
  float best_distance = 0.0f;
  for (const BakedFont& font : baked.fonts) {
    if (font.family != style.family) continue;
    const float distance = std::fabs(font.size - style.size);
    if (!best || distance < best_distance) {
      best = font.font;
      best_distance = distance;
    }
  }
  return best ? best : ImGui::GetFont();
}

ImFont* masked_field_font() { return baked.masked ? baked.masked : ImGui::GetFont(); }

}  // namespace zuna::desktop
