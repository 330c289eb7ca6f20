// The real program's window left idle for 10 s under X (Xvfb started here
// when no DISPLAY is set), with its browser bridge listening: the CPU time
// it uses while its frames only tick every half second and the bridge
// waits for connections. Goal: at most 0.2 s, that is 2 % of one core.
#include <benchmark/benchmark.h>

#if !defined(_WIN32) && defined(ZARVEL_PROGRAM)
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_process.hpp"

namespace {

using zarvel_bench::spawn;
using zarvel_bench::stop;

constexpr auto kStartUp = std::chrono::seconds(3);
constexpr auto kIdle = std::chrono::seconds(10);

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

void BM_IdleWindowCpu(benchmark::State& state) {
  zarvel_bench::Display display;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display and no Xvfb");
    return;
  }
  const auto home = zarvel_bench::fresh_home("zarvel-idle");
  if (!home) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : state) {
    const pid_t program = spawn({ZARVEL_PROGRAM});
    std::this_thread::sleep_for(kStartUp);
    // The bridge runs exactly while its file is there.
    if (!std::filesystem::exists(*home / ".zarvel" / "bridge.json")) {
      stop(program);
      state.SkipWithError("the bridge did not start");
      break;
    }
    const std::optional<double> before = cpu_seconds(program);
    std::this_thread::sleep_for(kIdle);
    const std::optional<double> after = cpu_seconds(program);
    stop(program);
    if (!before || !after) {
      state.SkipWithError("the program did not keep running");
      break;
    }
    const double used = *after - *before;
    state.SetIterationTime(used);
    state.counters["cpu_s"] = used;
    state.counters["cpu_percent"] = 100.0 * used / std::chrono::duration<double>(kIdle).count();
  }
  std::filesystem::remove_all(*home);
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
