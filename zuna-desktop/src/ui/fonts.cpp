#include "ui/fonts.hpp"

#include <array>
#include <cmath>
#include <list>
#include <vector>

#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Latin-1, Latin Extended-A and the few signs the texts use.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2013, 0x2014, 0x201C, 0x201D, 0x2022, 0x2022,
    0x2026, 0x2026, 0x2192, 0x2192, 0x2212, 0x2212, 0xFFFD, 0xFFFD, 0,
};

constexpr ImWchar kBullet = 0x2022;

// Every size in points the screens draw text at, by family.
constexpr std::array<float, 9> kProportionalSizes{11.0f, 11.5f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 18.0f, 20.0f};
constexpr std::array<float, 7> kStrongSizes{11.5f, 12.0f, 14.0f, 15.0f, 16.0f, 18.0f, 20.0f};
constexpr std::array<float, 2> kMonospaceSizes{12.0f, 13.0f};

struct BakedFont {
  float size;
  FontFamily family;
  ImFont* font;
};

struct ScaleFonts {
  std::vector<BakedFont> fonts;
  ImFont* masked = nullptr;
};

std::vector<std::uint32_t> scale_steps;
std::vector<ScaleFonts> baked;

// Every set of bytes an atlas was given; an atlas reads them in place for
// its whole life.
std::list<UiFontBytes> kept_fonts;

const std::optional<std::string>& font_bytes(const UiFontBytes& fonts, FontFamily family) {
  switch (family) {
    case FontFamily::Strong: return fonts.strong;
    case FontFamily::Monospace: return fonts.monospace;
    case FontFamily::Proportional: break;
  }
  return fonts.proportional;
}

ImFont* add_font(ImFontAtlas& atlas, const UiFontBytes& fonts, FontFamily family, float pixels) {
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  // Crisp text at the fixed sizes; horizontal oversampling would triple the
  // atlas for little gain at these sizes.
  config.OversampleH = 1;
  config.PixelSnapH = true;
  const std::optional<std::string>& bytes = font_bytes(fonts, family);
  if (!bytes) {
    config.SizePixels = pixels;
    return atlas.AddFontDefault(&config);
  }
  // The atlas only reads the bytes.
  void* data = const_cast<char*>(bytes->data());
  return atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes->size()), pixels, &config, kGlyphRanges);
}

std::size_t scale_index() noexcept {
  const float percent = zoom_factor() * 100.0f;
  std::size_t best = 0;
  for (std::size_t i = 1; i < scale_steps.size(); ++i) {
    if (std::fabs(percent - static_cast<float>(scale_steps[i])) <
        std::fabs(percent - static_cast<float>(scale_steps[best]))) {
      best = i;
    }
  }
  return best;
}

}  // namespace

void add_ui_fonts(ImFontAtlas& atlas, std::span<const std::uint32_t> scale_percents, UiFontBytes fonts) {
  // Four scales of every size fill much of a 2048-wide texture; its height
  // need not be rounded up as well.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  const UiFontBytes& kept = kept_fonts.emplace_back(std::move(fonts));
  scale_steps.assign(scale_percents.begin(), scale_percents.end());
  baked.assign(scale_steps.size(), ScaleFonts{});
  for (std::size_t i = 0; i < scale_steps.size(); ++i) {
    const float scale = static_cast<float>(scale_steps[i]) / 100.0f;
    ScaleFonts& fonts = baked[i];
    fonts.fonts.clear();
    const auto bake = [&](FontFamily family, const auto& sizes) {
      for (float size : sizes) fonts.fonts.push_back({size, family, add_font(atlas, kept, family, size * scale)});
    };
    bake(FontFamily::Proportional, kProportionalSizes);
    bake(FontFamily::Strong, kStrongSizes);
    bake(FontFamily::Monospace, kMonospaceSizes);
    fonts.masked = add_font(atlas, kept, FontFamily::Proportional, kBodyText.size * scale);
  }
}

void finish_ui_fonts() {
  for (ScaleFonts& fonts : baked) {
    // A masked field draws its text with the glyph of '*'.
    if (fonts.masked && fonts.masked->FindGlyphNoFallback(kBullet)) fonts.masked->AddRemapChar('*', kBullet, true);
  }
}

ImFont* ui_font(TextStyle style) {
  if (baked.empty()) return ImGui::GetFont();
  const ScaleFonts& fonts = baked[scale_index()];
  ImFont* best = nullptr;
  float best_distance = 0.0f;
  for (const BakedFont& font : fonts.fonts) {
    if (font.family != style.family) continue;
    const float distance = std::fabs(font.size - style.size);
    if (!best || distance < best_distance) {
      best = font.font;
      best_distance = distance;
    }
  }
  return best ? best : ImGui::GetFont();
}

ImFont* masked_field_font() {
  ImFont* font = baked.empty() ? nullptr : baked[scale_index()].masked;
  return font ? font : ImGui::GetFont();
}

}  // namespace zuna::desktop
