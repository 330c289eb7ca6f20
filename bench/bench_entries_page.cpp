// The entries page of a vault with 1000 entries, the most a vault holds:
// one whole frame of the signed-in window (goal: at most 2 ms) and the
// search a keystroke runs over the entries (goal: at most 1 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/app.hpp"
#include "app/entries_actions.hpp"
#include "app/session_actions.hpp"
#include "support/windowless_fonts.hpp"
#include "ui/fonts.hpp"
#include "shell/frame.hpp"
#include "shell/system_services.hpp"
#include "zuna/entries.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop {
namespace {

constexpr int kEntries = 1000;

struct NoDisk final : PersistCallback {
  Status persist(const VaultFileV2&) override { return {}; }
};

// Names of the length and letters an office's list has.
std::string taxpayer_name(int i) {
  static const char* const kWords[] = {"Ankara", "Öztürk", "Çağlayan", "Güneş", "Boğaziçi", "Şahin", "İzmir",
                                       "Yıldız", "Gıda", "İnşaat", "Tekstil", "Lojistik", "Ticaret", "Sanayi"};
  std::string name = kWords[i % 14];
  name += " ";
  name += kWords[(i / 14) % 14];
  name += " " + std::to_string(i) + " Ltd. Şti.";
  return name;
}

// A signed-in App over a data folder of its own, holding the entries.
struct Office {
  std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("zarvel-bench-" + std::to_string(std::random_device{}()));
  std::unique_ptr<App> app;

  Office() {
    std::filesystem::create_directories(home);
    AppServices services = system_services();
    services.data_folder = [folder = home] { return folder; };
    app = app_or_exit({"zarvel"}, std::move(services));
    VaultMeta meta;
    std::vector<SecretEntry> secrets;
    for (int i = 0; i < kEntries; ++i) {
      PublicEntry entry = new_public_entry(taxpayer_name(i), std::to_string(1000000000 + i * 7919),
                                           std::to_string(40000000 + i), "");
      if (i % 50 == 0) entry.rotation_due = now_unix_seconds() + (i % 9) * 86400 - 86400;
      secrets.push_back({entry.id, SecretString("portal-şifresi")});
      meta.public_entries.push_back(std::move(entry));
    }
    NoDisk disk;
    auto vault = create_vault("Ayşe", "uzun-bir-parola", std::move(meta), std::move(secrets), disk);
    if (!vault) std::abort();
    app->vault = std::move(*vault);
    app->role = Role::Admin;
    app->operator_name = "Ayşe";
    reload_entries(*app);
    app->entries_view.selected_id = std::string(app->entries[3].id.view());
  }
  ~Office() {
    app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
};

Office& office() {
  static Office shared;
  return shared;
}

// A toolkit context with the program's fonts and a window's size.
struct Toolkit {
  ImGuiContext* context;
  Toolkit() {
    context = ImGui::CreateContext(&testing::shared_ui_font_atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(900.0f, 760.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.MousePos = ImVec2(500.0f, 400.0f);
  }
  ~Toolkit() { ImGui::DestroyContext(context); }
};

void BM_EntriesPageFrame(benchmark::State& state) {
  App& app = *office().app;
  app.entries_view.search_text = state.range(0) == 0 ? "" : "ltd";
  Toolkit toolkit;
  FrameState frames;
  for (auto _ : state) {
    refresh_ui_fonts();  // bakes only when the scale changed
    ImGui::NewFrame();
    FrameContext frame(frames);
    update_frame(app, frame);
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData());
    // The idle clock is stamped by vault operations only; keep it fresh.
    app.vault->last_activity = app.services.clock->monotonic();
  }
  if (!app.role) state.SkipWithError("the App locked itself");
  app.entries_view.search_text.clear();
}
// 0: no search; 1: a query every entry matches, so every entry is
// lower-cased and every row is a match.
BENCHMARK(BM_EntriesPageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SearchKeystroke(benchmark::State& state) {
  const App& app = *office().app;
  const std::string query = state.range(0) == 0 ? "İzmir" : "ltd";
  for (auto _ : state) {
    benchmark::DoNotOptimize(matching_entries(app.entries, query));
  }
}
// "İzmir" matches a few; "ltd" every entry.
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zuna::desktop

BENCHMARK_MAIN();
