#include "ui_fonts.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "appearance_prefs.hpp"
#include "file_system.hpp"
#include "platform.hpp"
#include "ui_zoom.hpp"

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

std::array<ScaleFonts, kScaleSteps.size()> baked;

// Font files are read once; every size shares the bytes.
struct FontFile {
  std::optional<std::string> bytes;
};
std::array<FontFile, 3> font_files;

std::filesystem::path font_path(FontFamily family) {
  const std::filesystem::path regular = platform::ui_font_file();
#ifdef _WIN32
  constexpr const wchar_t* kStrong = L"segoeuib.ttf";
  constexpr const wchar_t* kMonospace = L"consola.ttf";
#else
  constexpr const char* kStrong = "DejaVuSans-Bold.ttf";
  constexpr const char* kMonospace = "DejaVuSansMono.ttf";
#endif
  switch (family) {
    case FontFamily::Strong: return regular.parent_path() / kStrong;
    case FontFamily::Monospace: return regular.parent_path() / kMonospace;
    case FontFamily::Proportional: break;
  }
  return regular;
}

const std::optional<std::string>& font_bytes(FontFamily family) {
  FontFile& file = font_files[static_cast<std::size_t>(family)];
  if (!file.bytes) {
    constexpr std::uint64_t kLargestFontFile = 64u << 20;
    auto bytes = system_file_system().read_file(font_path(family), kLargestFontFile);
    if (bytes && !bytes->empty() && bytes->size() <= kLargestFontFile) file.bytes = std::move(*bytes);
  }
  return file.bytes;
}

ImFont* add_font(ImFontAtlas& atlas, FontFamily family, float pixels) {
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  // Crisp text at the fixed sizes; horizontal oversampling would triple the
  // atlas for little gain at these sizes.
  config.OversampleH = 1;
  config.PixelSnapH = true;
  const std::optional<std::string>& bytes = font_bytes(family);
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
  for (std::size_t i = 1; i < kScaleSteps.size(); ++i) {
    if (std::fabs(percent - static_cast<float>(kScaleSteps[i])) <
        std::fabs(percent - static_cast<float>(kScaleSteps[best]))) {
      best = i;
    }
  }
  return best;
}

}  // namespace

void add_ui_fonts(ImFontAtlas& atlas) {
  // Four scales of every size fill much of a 2048-wide texture; its height
  // need not be rounded up as well.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  for (std::size_t i = 0; i < kScaleSteps.size(); ++i) {
    const float scale = static_cast<float>(kScaleSteps[i]) / 100.0f;
    ScaleFonts& fonts = baked[i];
    fonts.fonts.clear();
    const auto bake = [&](FontFamily family, const auto& sizes) {
      for (float size : sizes) fonts.fonts.push_back({size, family, add_font(atlas, family, size * scale)});
    };
    bake(FontFamily::Proportional, kProportionalSizes);
    bake(FontFamily::Strong, kStrongSizes);
    bake(FontFamily::Monospace, kMonospaceSizes);
    fonts.masked = add_font(atlas, FontFamily::Proportional, kBodyText.size * scale);
  }
}

void finish_ui_fonts() {
  for (ScaleFonts& fonts : baked) {
    // A masked field draws its text with the glyph of '*'.
    if (fonts.masked && fonts.masked->FindGlyphNoFallback(kBullet)) fonts.masked->AddRemapChar('*', kBullet, true);
  }
}

ImFont* ui_font(TextStyle style) {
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
  ImFont* font = baked[scale_index()].masked;
  return font ? font : ImGui::GetFont();
}

}  // namespace zuna::desktop
