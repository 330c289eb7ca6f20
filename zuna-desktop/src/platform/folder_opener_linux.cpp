#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

#include "platform/folder_opener.hpp"
#include "platform/io_error.hpp"

extern char** environ;

namespace zuna::desktop {
namespace {

class XdgFolderOpener final : public FolderOpener {
 public:
  IoStatus open_folder(const std::filesystem::path& folder) override {
    // Absolute, so that a name starting with '-' is never read as an option.
    std::error_code error;
    std::string argument = std::filesystem::absolute(folder, error).string();
    if (error) argument = (std::filesystem::path(".") / folder).string();
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int status = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) return std::unexpected(io_error_from_code(status));
    // Not waited for by the caller; reaped here so that no zombie stays.
    std::thread([child] {
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return {};
  }
};

}  // namespace

FolderOpener& system_folder_opener() {
  static XdgFolderOpener opener;
  return opener;
}

}  // namespace zuna::desktop
