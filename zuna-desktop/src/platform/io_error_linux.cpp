/*
 * Turns errno values into IoError, giving missing files and denied access their own kinds.
 */
#include <cerrno>
#include <cstring>

#include "platform/io_error.hpp"

namespace zuna::desktop {

IoError io_error_from_code(int code) {
  IoErrorKind kind = IoErrorKind::Other;
  if (code == ENOENT) kind = IoErrorKind::NotFound;
  if (code == EACCES || code == EPERM) kind = IoErrorKind::PermissionDenied;
  return IoError{kind, code, os_error_text(code)};
}

IoError last_io_error() { return io_error_from_code(errno); }

std::string os_error_text(int code) {
  char buffer[256];
  // This strerror_r returns the message pointer, which may be a static string, so buffer itself
  // may stay unwritten.
  const char* message = ::strerror_r(code, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(code) + ")";
}

}  // namespace zuna::desktop
