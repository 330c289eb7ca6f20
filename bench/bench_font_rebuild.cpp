// A change of the text scale bakes the screens' fonts anew for it, with the
// texture data the renderer uploads. Goal: at most 50 ms.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>

#include "support/windowless_fonts.hpp"
#include "ui/fonts.hpp"

namespace {

void BM_FontRebuildOnScaleChange(benchmark::State& state) {
  ImGuiContext* context = ImGui::CreateContext();
  zuna::desktop::set_ui_font_bytes(zuna::desktop::testing::read_ui_font_files());
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // Every step of the text scale after the other.
  constexpr std::array<float, 4> kScales{1.0f, 1.15f, 1.3f, 0.9f};
  std::size_t next = 0;
  for (auto _ : state) {
    zuna::desktop::bake_ui_fonts(atlas, kScales[next++ % kScales.size()]);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    benchmark::DoNotOptimize(pixels);
    state.counters["atlas_kib"] = static_cast<double>(width) * height * 5 / 1024.0;
  }
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_FontRebuildOnScaleChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
