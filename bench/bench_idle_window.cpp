// The real program's window left idle for 10 s under X (Xvfb started here
// when no DISPLAY is set), with its browser bridge listening: the CPU time
// it uses while its frames only tick every half second and the bridge
// waits for connections. Goal: at most 0.2 s, that is 2 % of one core.
#include <benchmark/benchmark.h>

#if !defined(_WIN32) && defined(ZARVEL_PROGRAM)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kStartUp = std::chrono::seconds(3);
constexpr auto kIdle = std::chrono::seconds(10);

pid_t spawn(const std::vector<std::string>& argv, int stdout_fd = -1) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (stdout_fd >= 0) ::dup2(stdout_fd, STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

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

// An X server of its own when there is none.
struct Display {
  pid_t xvfb = -1;
  Display() {
    if (std::getenv("DISPLAY")) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ::close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    if (n > 0) ::setenv("DISPLAY", (":" + std::string(buffer, static_cast<std::size_t>(n))).c_str(), 1);
    // The number ends with a line feed.
    if (const char* d = std::getenv("DISPLAY")) {
      std::string value(d);
      while (!value.empty() && value.back() == '\n') value.pop_back();
      ::setenv("DISPLAY", value.c_str(), 1);
    }
  }
  ~Display() { stop(xvfb); }
};

void BM_IdleWindowCpu(benchmark::State& state) {
  Display display;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display and no Xvfb");
    return;
  }
  char home_template[] = "/tmp/zarvel-idle-XXXXXX";
  const char* home = ::mkdtemp(home_template);
  if (home == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::setenv("HOME", home, 1);
  ::unsetenv("APPDATA");
  ::unsetenv("XDG_RUNTIME_DIR");
  for (auto _ : state) {
    const pid_t program = spawn({ZARVEL_PROGRAM});
    std::this_thread::sleep_for(kStartUp);
    // The bridge runs exactly while its file is there.
    if (!std::filesystem::exists(std::filesystem::path(home) / ".zarvel" / "bridge.json")) {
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
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
