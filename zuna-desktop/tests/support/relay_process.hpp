#pragma once
// The test relay as the browser runs it: native-messaging frames on its
// standard input and output, the data folder as its argument. POSIX only.
#if !defined(_WIN32) && defined(ZARVEL_TEST_RELAY)

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

extern char** environ;

namespace zuna::desktop::testing {

// The relay as the browser runs it: two pipes and the data folder.
class RelayProcess {
 public:
  explicit RelayProcess(const std::filesystem::path& data_folder) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = ZARVEL_TEST_RELAY;
    const std::string folder = data_folder.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_relay_ = in[1];
    from_relay_ = out[0];
    if (spawned != 0) throw std::runtime_error("posix_spawn: " + std::string(std::strerror(spawned)));
  }
  RelayProcess(const RelayProcess&) = delete;
  RelayProcess& operator=(const RelayProcess&) = delete;
  ~RelayProcess() {
    end_input();
    if (from_relay_ >= 0) ::close(from_relay_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      (void)wait();
    }
  }

  // Sends one frame the way the browser does: native-endian length.
  void send(std::string_view text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    std::string bytes(reinterpret_cast<const char*>(&n), 4);
    bytes += text;
    ASSERT_EQ(::write(to_relay_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The next frame's bytes as they came, length included.
  std::string receive_raw() {
    std::string bytes = read_exactly(4);
    if (bytes.size() < 4) return bytes;
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data(), 4);
    return bytes + read_exactly(n);
  }

  void end_input() {
    if (to_relay_ >= 0) ::close(to_relay_);
    to_relay_ = -1;
  }

  // The exit status; -1 when it did not end normally.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string read_exactly(std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(from_relay_, bytes.data() + got, n - got);
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
    return bytes;
  }

  pid_t pid_ = -1;
  int to_relay_ = -1;
  int from_relay_ = -1;
};

inline std::string native_frame(std::string_view text) {
  const auto n = static_cast<std::uint32_t>(text.size());
  return std::string(reinterpret_cast<const char*>(&n), 4) + std::string(text);
}

}  // namespace zuna::desktop::testing

#endif
