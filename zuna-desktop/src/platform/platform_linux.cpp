/*
 * Supplies the Linux side of the platform functions from POSIX calls, the environment and /proc.
 * The single-instance claim rests on a file lock tied to a descriptor that is left open on
 * purpose. Messages go to a zenity child process when a display is set, and to standard error when
 * there is none or zenity cannot be started.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.hpp"
#include "platform/platform.hpp"
#include "zuna/text.hpp"

extern char** environ;

namespace zuna::desktop::platform {

std::optional<std::filesystem::path> environment_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path temporary_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

InstanceClaim claim_single_instance(std::string_view mutex_name, const std::filesystem::path& data_folder) {
  std::filesystem::path folder = data_folder;
  // An empty variable counts as unset. If creating the fallback folder fails, the open below fails
  // too and the claim ends as Unprotected.
  if (auto runtime = environment_path("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    folder = *runtime;
  } else {
    // The lock must exist before the first copy opens its window.
    (void)system_file_system().create_folders(folder);
  }
  std::string file_name(mutex_name);
  // A separator in the name would point into another folder: "Local\app" becomes "Local-app.lock".
  for (char& c : file_name) {
    if (c == '\\' || c == '/') c = '-';
  }
  const std::filesystem::path lock_path = folder / (file_name + ".lock");
  // O_NOFOLLOW refuses a symbolic link in the lock's place. O_CLOEXEC keeps started programs such
  // as zenity from inheriting the descriptor, which would hold the lock after this process ends.
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceClaim::Unprotected;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may change errno. Only EWOULDBLOCK means that another copy holds
    // the lock.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? InstanceClaim::AlreadyRunning : InstanceClaim::Unprotected;
  }
  // The descriptor stays open, and so the lock held, until the process ends.
  return InstanceClaim::First;
}

namespace {

// zenity where there is a display, else standard error.
void show_message(std::string_view caption, std::string_view text, const char* kind) {
  const bool has_display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (has_display) {
    std::string title = "--title=" + std::string(caption);
    std::string body = "--text=" + std::string(text);
    std::string kind_option(kind);
    char arg0[] = "zenity";
    char arg2[] = "--no-markup";
    char* argv[] = {arg0, kind_option.data(), arg2, title.data(), body.data(), nullptr};
    pid_t child = 0;
    // The call waits for the dialog to be dismissed, repeating waitpid when a signal interrupts
    // it. A failed start falls through to standard error.
    if (::posix_spawnp(&child, "zenity", nullptr, nullptr, argv, environ) == 0) {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

void show_information(std::string_view caption, std::string_view text) { show_message(caption, text, "--info"); }

void show_error(std::string_view caption, std::string_view text) { show_message(caption, text, "--error"); }

std::string os_error_text(int code) {
  char buffer[256];
  // This is the GNU form of strerror_r, which may return a fixed string and leave the buffer
  // untouched, so the returned pointer is the one to use.
  const char* message = ::strerror_r(code, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(code) + ")";
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    std::string argument(argv[i]);
    arguments.push_back(is_valid_utf8(argument) ? std::move(argument) : std::string());
  }
  return arguments;
}

std::expected<std::filesystem::path, std::string> current_executable() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(os_error_text(errno));
    // readlink cuts a long path silently and adds no terminator, so a full buffer may mean a cut
    // path. A path of 300 bytes fills the first 256, the buffer doubles to 512, and the second try
    // returns 300.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

UiFontFiles ui_font_files() {
  const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
  return {{folder / "DejaVuSans.ttf"}, {folder / "DejaVuSans-Bold.ttf"}, {folder / "DejaVuSansMono.ttf"}};
}

}  // namespace zuna::desktop::platform
