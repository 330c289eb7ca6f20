#pragma once
// For the benchmarks that start a windowed program under X: starting and
// stopping a process, and an X server of their own (Xvfb) when there is no
// DISPLAY. Linux only.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvel_bench {

inline pid_t spawn(const std::vector<std::string>& argv, int stdout_fd = -1) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (stdout_fd >= 0) ::dup2(stdout_fd, STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

inline void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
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
    if (n <= 0) return;
    // The number ends with a line feed.
    std::string number(buffer, static_cast<std::size_t>(n));
    while (!number.empty() && number.back() == '\n') number.pop_back();
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display() { stop(xvfb); }
};

// A new empty HOME for the program's data folder, and no APPDATA or
// XDG_RUNTIME_DIR to lead it elsewhere. None when no folder can be made.
inline std::optional<std::filesystem::path> fresh_home(const std::string& name) {
  std::string pattern = "/tmp/" + name + "-XXXXXX";
  const char* home = ::mkdtemp(pattern.data());
  if (home == nullptr) return std::nullopt;
  ::setenv("HOME", home, 1);
  ::unsetenv("APPDATA");
  ::unsetenv("XDG_RUNTIME_DIR");
  return std::filesystem::path(home);
}

}  // namespace zarvel_bench
