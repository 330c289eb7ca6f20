// The audit page over a full log of 5000 events: one whole frame of the
// signed-in window of a "yönetici" (goal: at most 2 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/app.hpp"
#include "support/windowless_fonts.hpp"
#include "ui/fonts.hpp"
#include "shell/frame.hpp"
#include "shell/system_services.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop {
namespace {

struct NoDisk final : PersistCallback {
  Status persist(const VaultFileV2&) override { return {}; }
};

// A signed-in App over a data folder of its own, its log full with events
// of the kinds an office's day leaves.
struct Office {
  std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("zarvel-bench-" + std::to_string(std::random_device{}()));
  std::unique_ptr<App> app;

  Office() {
    std::filesystem::create_directories(home);
    AppServices services = system_services();
    services.data_folder = [folder = home] { return folder; };
    app = app_or_exit({"zarvel"}, std::move(services));
    NoDisk disk;
    auto vault = create_vault("Ayşe", "uzun-bir-parola", {}, {}, disk);
    if (!vault) std::abort();
    app->vault = std::move(*vault);
    app->role = Role::Admin;
    app->operator_name = "Ayşe";
    app->page = Page::Audit;
    static const char* const kActions[][2] = {
        {"copy", "Öztürk İnşaat Taahhüt A.Ş."}, {"lock", "idle"},   {"unlock", "vault"},
        {"update", "Çağlayan Tekstil Ltd. Şti."}, {"lock", "manual"}, {"bridge-fill", "kayıt:1234567890"},
        {"backup-oto", "zarvel-kopya-2025-03-01-090507.json"},
    };
    const std::int64_t now = now_unix_seconds();
    for (int i = 0; i < static_cast<int>(AuditLog::kCapacity); ++i) {
      const auto& action = kActions[i % 7];
      app->audit_log.append(AuditEvent{now - (5000 - i) * 97, i % 3 ? "Mehmet Kaya" : "Ayşe", action[0], action[1]});
    }
  }
  ~Office() {
    app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
};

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

void BM_AuditPageFrame(benchmark::State& state) {
  Office office;
  App& app = *office.app;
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
  if (!app.role || app.page != Page::Audit) state.SkipWithError("the App left the audit page");
}
BENCHMARK(BM_AuditPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zuna::desktop

BENCHMARK_MAIN();
