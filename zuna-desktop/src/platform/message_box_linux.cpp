/*
 * Shows a message by running zenity and waiting for it to exit; without a display, or when it
 * cannot be started, the text goes to standard error.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/message_box.hpp"

extern char** environ;

namespace zuna::desktop {
namespace {

// zenity where there is a display, else standard error.
void show_message(std::string_view caption, std::string_view text, const char* kind) {
  const bool has_display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (has_display) {
    std::string title = "--title=" + std::string(caption);
    // Joined to its option by '=', so text starting with '-' is not taken for another option.
    std::string body = "--text=" + std::string(text);
    std::string kind_option(kind);
    char arg0[] = "zenity";
    // Keeps characters such as '<' and '&' in the text literal.
    char arg2[] = "--no-markup";
    char* argv[] = {arg0, kind_option.data(), arg2, title.data(), body.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "zenity", nullptr, nullptr, argv, environ) == 0) {
      int status = 0;
      // A signal can interrupt the wait while the box is still open, so EINTR retries.
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
  }
  // The precision bounds the output, as a string_view need not end in a null.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

void show_information(std::string_view caption, std::string_view text) { show_message(caption, text, "--info"); }

void show_error(std::string_view caption, std::string_view text) { show_message(caption, text, "--error"); }

}  // namespace zuna::desktop
