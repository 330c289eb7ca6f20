#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/environment.hpp"
#include "platform/file_system.hpp"
#include "platform/single_instance.hpp"

namespace zuna::desktop {

InstanceClaim claim_single_instance(std::string_view mutex_name, const std::filesystem::path& data_folder) {
  std::filesystem::path folder = data_folder;
  if (auto runtime = environment_path("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    folder = *runtime;
  } else {
    // The lock must exist before the first copy opens its window.
    (void)system_file_system().create_folders(folder);
  }
  std::string file_name(mutex_name);
  for (char& c : file_name) {
    if (c == '\\' || c == '/') c = '-';
  }
  const std::filesystem::path lock_path = folder / (file_name + ".lock");
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceClaim::Unprotected;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? InstanceClaim::AlreadyRunning : InstanceClaim::Unprotected;
  }
  // The descriptor stays open, and so the lock held, until the process ends.
  return InstanceClaim::First;
}

}  // namespace zuna::desktop
