/*
 * Shows each dialog by running a child program and reading the path it prints. The three public
 * methods only build the arguments; run starts the child, drains its output to the end, collects
 * its exit status and turns both into a path, a cancel or an error. The calling thread blocks
 * throughout.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_dialog.hpp"
#include "platform/file_dialog_zenity.hpp"
#include "platform/io_error.hpp"

extern char** environ;

namespace zuna::desktop {
namespace {

// More than any path the dialog can answer with.
constexpr std::size_t kMaxAnswerBytes = 65536;
// zenity's exit status when the operator cancelled or closed the dialog.
constexpr int kCancelled = 1;

// The name, a bar, then the patterns parted by spaces: name "Zuna" with json and bak gives
// "--file-filter=Zuna | *.json *.bak".
std::string filter_argument(const FileFilter& filter) {
  std::string argument = "--file-filter=" + filter.name + " |";
  for (const std::string& extension : filter.extensions) argument += " *." + extension;
  return argument;
}

// Pairs the init of the spawn actions with their destroy on every return from run. Not copyable,
// since two copies would destroy the same actions.
class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Marks the descriptor as closed, so a second call on the same variable does nothing.
void close_descriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

class ZenityFileDialog final : public FileDialog {
 public:
  explicit ZenityFileDialog(std::string program) : program_(std::move(program)) {}

  IoResult<std::optional<std::filesystem::path>> open_file(std::span<const FileFilter> filters) override {
    std::vector<std::string> arguments{"--file-selection"};
    for (const FileFilter& filter : filters) arguments.push_back(filter_argument(filter));
    return run(std::move(arguments));
  }

  IoResult<std::optional<std::filesystem::path>> save_file(std::string_view default_name,
                                                           std::span<const FileFilter> filters) override {
    std::vector<std::string> arguments{"--file-selection", "--save", "--confirm-overwrite",
                                       "--filename=" + std::string(default_name)};
    for (const FileFilter& filter : filters) arguments.push_back(filter_argument(filter));
    return run(std::move(arguments));
  }

  IoResult<std::optional<std::filesystem::path>> pick_folder() override {
    return run({"--file-selection", "--directory"});
  }

 private:
  // Starts the program with these arguments, waits for it and reads the
  // path it printed.
  IoResult<std::optional<std::filesystem::path>> run(std::vector<std::string> arguments) {
    // The program's name goes in first as argv[0]. argv then points into these strings, so the
    // vector must not change until the spawn is done.
    arguments.insert(arguments.begin(), program_);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the duplicate made on its
    // standard output stays open across the exec.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::unexpected(last_io_error());
    int read_end = pipe_fds[0];
    int write_end = pipe_fds[1];
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), write_end, STDOUT_FILENO);
    pid_t child = 0;
    // Searches PATH for a bare name, and returns the error code itself instead of setting errno.
    const int spawned = ::posix_spawnp(&child, program_.c_str(), actions.get(), nullptr, argv.data(), environ);
    // The parent's write end has to go before reading starts: while it is open, the read below
    // would never see the end of the pipe.
    close_descriptor(write_end);
    if (spawned != 0) {
      close_descriptor(read_end);
      return std::unexpected(io_error_from_code(spawned));
    }

    std::string answer;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(read_end, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Output past the bound is still read but dropped, so the child is not left blocked on a
      // full pipe. The test comes before the append, so the answer can reach 65535 + 4096 = 69631
      // bytes.
      if (answer.size() < kMaxAnswerBytes) answer.append(buffer, static_cast<std::size_t>(n));
    }
    close_descriptor(read_end);
    int status = 0;
    // Only after the pipe has ended: waiting first could deadlock with a child that is still
    // writing. It also reaps the child.
    while (::waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) return std::unexpected(last_io_error());
    }

    if (WIFEXITED(status) && WEXITSTATUS(status) == kCancelled) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // A child ended by a signal is reported as shells do it, 128 plus the signal: signal 9 gives
      // 137.
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return std::unexpected(IoError{IoErrorKind::Other, code,
                                     program_ + " başarısız (çıkış kodu " + std::to_string(code) + ")"});
    }
    // One path and a line feed.
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    // Success without a path is treated like a cancel.
    if (answer.empty()) return std::nullopt;
    return std::filesystem::path(answer);
  }

  std::string program_;
};

}  // namespace

std::unique_ptr<FileDialog> zenity_file_dialog(std::string program) {
  return std::make_unique<ZenityFileDialog>(std::move(program));
}

FileDialog& system_file_dialog() {
  static const std::unique_ptr<FileDialog> dialog = zenity_file_dialog("zenity");
  return *dialog;
}

}  // namespace zuna::desktop
