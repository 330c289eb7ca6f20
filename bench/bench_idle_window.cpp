// The real program left idle for 10 s under X (Xvfb started here when no
// DISPLAY is set), its browser bridge listening, beside the smallest Dear
// ImGui + GLFW program (minimal_imgui_window) shown without the focus: the
// CPU time each uses, in ms per 10 s, while its frames only tick every half
// second. The program is measured hidden in the tray (trayer as the tray
// host), shown without the focus at the lock screen, shown without the
// focus on the entries page of 1000 entries, and, for comparison, shown
// with the focus at the lock screen, where the caret blinks. Goal: at most
// 20 ms per 10 s in each of the first three.
#include <benchmark/benchmark.h>

#if !defined(_WIN32) && defined(ZARVEL_PROGRAM) && defined(ZARVEL_MINIMAL_PROGRAM)
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/vault_file_store.hpp"
#include "platform/file_system.hpp"
#include "window_process.hpp"
#include "x_window_search.hpp"
#include "zuna/entries.hpp"
#include "zuna/vault.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using zarvel_bench::find_window;
using zarvel_bench::spawn;
using zarvel_bench::stop;

constexpr auto kStartUp = std::chrono::seconds(3);
constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kIdle = std::chrono::seconds(10);
constexpr auto kLongestWait = std::chrono::seconds(30);
constexpr int kEntries = 1000;
constexpr const char* kOperator = "Ayse";
constexpr const char* kPassword = "uzun-bir-parola";

// Nanoseconds every thread of the process has run, from the scheduler's
// own accounting.
std::optional<double> cpu_seconds(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  double total = 0.0;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    unsigned long long ns = 0;
    if (in >> ns) total += static_cast<double>(ns) / 1e9;
  }
  if (error) return std::nullopt;
  return total;
}

bool wait_for(const std::function<bool()>& condition) {
  for (const Clock::time_point start = Clock::now(); Clock::now() - start < kLongestWait;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs xdotool to its end: the keys go to the window with the focus.
void xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid = spawn(argv);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// A vault of 1000 entries in the data folder, its one operator `kOperator`.
bool write_office_vault(const std::filesystem::path& data) {
  using namespace zuna;
  std::filesystem::create_directories(data);
  VaultMeta meta;
  std::vector<SecretEntry> secrets;
  for (int i = 0; i < kEntries; ++i) {
    PublicEntry entry = new_public_entry("Mükellef " + std::to_string(i) + " Gıda Ltd. Şti.",
                                         std::to_string(1000000000 + i * 7919), std::to_string(40000000 + i), "");
    secrets.push_back({entry.id, SecretString("portal-şifresi")});
    meta.public_entries.push_back(std::move(entry));
  }
  desktop::VaultFileStore store(desktop::system_file_system(), data / "zuna.json");
  return create_vault(kOperator, kPassword, std::move(meta), std::move(secrets), store).has_value();
}

class IdleRun {
 public:
  IdleRun(::Display* x, std::filesystem::path data) : x_(x), data_(std::move(data)) {}

  // CPU ms of `argv`'s process over the idle time, after `prepare` has
  // brought it into the state measured; none when that failed.
  std::optional<double> measure(const std::vector<std::string>& argv, const std::string& title,
                                const std::function<bool(Window)>& prepare) {
    const pid_t pid = spawn(argv);
    Window window = 0;
    const bool ready = wait_for([&] { return (window = find_window(x_, DefaultRootWindow(x_), title)) != 0; }) &&
                       prepare(window);
    std::optional<double> used;
    if (ready) {
      std::this_thread::sleep_for(kSettle);
      const auto before = cpu_seconds(pid);
      std::this_thread::sleep_for(kIdle);
      const auto after = cpu_seconds(pid);
      if (before && after) used = (*after - *before) * 1000.0;
    }
    stop(pid);
    XSync(x_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return used;
  }

  // As another program taking the keyboard: no window has the focus.
  void take_focus_away() {
    XSetInputFocus(x_, None, RevertToNone, CurrentTime);
    XSync(x_, False);
  }
  void give_focus(Window window) {
    XSetInputFocus(x_, window, RevertToParent, CurrentTime);
    XSync(x_, False);
  }

  bool bridge_started() const { return std::filesystem::exists(data_ / "bridge.json"); }

  // The lock screen's name field has the focus as the program starts.
  bool sign_in(Window window) {
    const std::size_t unlocks_before = count_unlocks();
    give_focus(window);
    xdotool({"type", "--delay", "40", kOperator});
    xdotool({"key", "--delay", "40", "Tab"});
    xdotool({"type", "--delay", "40", kPassword});
    xdotool({"key", "Return"});
    return wait_for([&] { return count_unlocks() > unlocks_before; });
  }

  bool hidden(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_, window, &attributes)) return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    return attributes.map_state != IsViewable || x <= -16000 || y <= -16000;
  }

 private:
  std::size_t count_unlocks() const {
    const std::string log = file_text(data_ / "audit.jsonl");
    std::size_t count = 0;
    for (std::size_t at = log.find("\"unlock\""); at != std::string::npos; at = log.find("\"unlock\"", at + 1)) ++count;
    return count;
  }

  ::Display* x_;
  std::filesystem::path data_;
};

void BM_IdleWindowCpu(benchmark::State& state) {
  zarvel_bench::Display display;
  ::Display* x = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
  if (x == nullptr) {
    state.SkipWithError("no X display and no Xvfb");
    return;
  }
  const auto home = zarvel_bench::fresh_home("zarvel-idle");
  if (!home || !write_office_vault(*home / ".zarvel")) {
    state.SkipWithError("no data folder for the program");
    XCloseDisplay(x);
    return;
  }
  IdleRun run(x, *home / ".zarvel");
  const auto started = [&](Window) {
    std::this_thread::sleep_for(kStartUp);
    // The bridge runs exactly while its file is there.
    return run.bridge_started();
  };
  for (auto _ : state) {
    const auto minimal = run.measure({ZARVEL_MINIMAL_PROGRAM}, "Zarvel minimal", [&](Window) {
      std::this_thread::sleep_for(kStartUp);
      run.take_focus_away();
      return true;
    });
    const auto lock_unfocused = run.measure({ZARVEL_PROGRAM}, "Zarvel", [&](Window w) {
      if (!started(w)) return false;
      run.take_focus_away();
      return true;
    });
    const auto lock_focused = run.measure({ZARVEL_PROGRAM}, "Zarvel", [&](Window w) {
      if (!started(w)) return false;
      run.give_focus(w);
      return true;
    });
    const auto entries_unfocused = run.measure({ZARVEL_PROGRAM}, "Zarvel", [&](Window w) {
      if (!started(w) || !run.sign_in(w)) return false;
      std::this_thread::sleep_for(kStartUp);
      run.take_focus_away();
      return true;
    });
    const pid_t tray_host = spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                                   "200", "--height", "32"});
    std::optional<double> tray_hidden;
    if (wait_for([&] { return find_window(x, DefaultRootWindow(x), "panel") != 0; })) {
      tray_hidden = run.measure({ZARVEL_PROGRAM, "--tepsi"}, "Zarvel",
                                [&](Window w) { return started(w) && run.hidden(w); });
    }
    stop(tray_host);
    if (!minimal || !lock_unfocused || !lock_focused || !entries_unfocused || !tray_hidden) {
      state.SkipWithError("a program did not reach the state measured, or did not keep running");
      break;
    }
    state.SetIterationTime(std::max({*tray_hidden, *lock_unfocused, *entries_unfocused}) / 1000.0);
    state.counters["minimal_unfocused_ms"] = *minimal;
    state.counters["tray_hidden_ms"] = *tray_hidden;
    state.counters["lock_unfocused_ms"] = *lock_unfocused;
    state.counters["entries_unfocused_ms"] = *entries_unfocused;
    state.counters["lock_focused_ms"] = *lock_focused;
  }
  XCloseDisplay(x);
  std::filesystem::remove_all(*home);
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
