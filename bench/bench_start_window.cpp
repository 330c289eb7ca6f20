// The real program against the smallest Dear ImGui + GLFW program
// (minimal_imgui_window), started by turns in one run under X (Xvfb started
// here when no DISPLAY is set): the time from the start of the process to
// its first presented frame, and its resident memory once that frame is
// shown. Goals: at most 1.5 times the minimal program's time and 1.2 times
// its memory; the counters give both programs' medians and the ratios.
#include <benchmark/benchmark.h>

#if !defined(_WIN32) && defined(ZARVEL_PROGRAM) && defined(ZARVEL_MINIMAL_PROGRAM)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "window_process.hpp"
#include "x_window_search.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using zarvel_bench::find_window;

constexpr int kStarts = 7;
constexpr auto kLongestStart = std::chrono::seconds(20);
// The frame is shown; what the program holds then, with its first frames
// done.
constexpr auto kSettle = std::chrono::milliseconds(500);
// The panel background both programs clear to, seen near the top right
// corner of the window, where neither draws anything else.
constexpr unsigned long kBackground = 0xEEF2F8;

bool shows_background(::Display* x, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable) return false;
  XImage* image = XGetImage(x, window, attributes.width - 6, 6, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel == kBackground;
}

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct Start {
  double first_frame_ms;
  double resident_mib;
};

std::optional<Start> start_once(::Display* x, const std::string& program, const std::string& title) {
  const Clock::time_point started = Clock::now();
  const pid_t pid = zarvel_bench::spawn({program});
  Window window = 0;
  std::optional<Start> result;
  while (Clock::now() - started < kLongestStart) {
    if (window == 0) window = find_window(x, DefaultRootWindow(x), title);
    if (window != 0 && shows_background(x, window)) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      std::this_thread::sleep_for(kSettle);
      result = Start{ms, static_cast<double>(resident_kib(pid)) / 1024.0};
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  zarvel_bench::stop(pid);
  // The window is gone before the next start looks for one of that name.
  XSync(x, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_StartToFirstFrame(benchmark::State& state) {
  zarvel_bench::Display display;
  ::Display* x = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
  if (x == nullptr) {
    state.SkipWithError("no X display and no Xvfb");
    return;
  }
  const auto home = zarvel_bench::fresh_home("zarvel-start");
  if (!home) {
    state.SkipWithError("no temporary folder");
    XCloseDisplay(x);
    return;
  }
  // The light theme, whatever the system's.
  std::filesystem::create_directories(*home / ".zarvel");
  std::ofstream(*home / ".zarvel" / "ayar.json") << "{\"tema\":\"acik\"}\n";

  for (auto _ : state) {
    std::vector<double> ours_ms, ours_mib, minimal_ms, minimal_mib;
    for (int i = 0; i < kStarts; ++i) {
      const auto ours = start_once(x, ZARVEL_PROGRAM, "Zarvel");
      const auto minimal = start_once(x, ZARVEL_MINIMAL_PROGRAM, "Zarvel minimal");
      if (!ours || !minimal) break;
      ours_ms.push_back(ours->first_frame_ms);
      ours_mib.push_back(ours->resident_mib);
      minimal_ms.push_back(minimal->first_frame_ms);
      minimal_mib.push_back(minimal->resident_mib);
    }
    if (ours_ms.size() != kStarts) {
      state.SkipWithError("a program showed no frame");
      break;
    }
    const double ms = median(ours_ms), base_ms = median(minimal_ms);
    const double mib = median(ours_mib), base_mib = median(minimal_mib);
    state.SetIterationTime(ms / 1000.0);
    state.counters["first_frame_ms"] = ms;
    state.counters["minimal_first_frame_ms"] = base_ms;
    state.counters["first_frame_ratio"] = ms / base_ms;
    state.counters["resident_mib"] = mib;
    state.counters["minimal_resident_mib"] = base_mib;
    state.counters["resident_ratio"] = mib / base_mib;
  }
  XCloseDisplay(x);
  std::filesystem::remove_all(*home);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
