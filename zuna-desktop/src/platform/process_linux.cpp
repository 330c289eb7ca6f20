/*
 * Answers questions about the running process from getpid, argv and the /proc/self/exe link.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/io_error.hpp"
#include "platform/process.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {

std::uint32_t current_process_id() noexcept { return static_cast<std::uint32_t>(::getpid()); }

std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    std::string argument(argv[i]);
    // An invalid argument becomes an empty string rather than being dropped, so later ones keep
    // their positions.
    arguments.push_back(is_valid_utf8(argument) ? std::move(argument) : std::string());
  }
  return arguments;
}

std::expected<std::filesystem::path, std::string> current_executable() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(os_error_text(errno));
    // readlink cuts a long path silently and adds no terminator. A completely filled buffer may
    // therefore be cut: a path of 256 bytes is read again with 512.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zuna::desktop
