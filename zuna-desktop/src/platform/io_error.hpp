#pragma once
// The errors of the system's calls: files, streams, the other services.

#include <cstdint>
#include <expected>
#include <string>

namespace zuna::desktop {

enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  Other,
  // Streams: a receive or send that ran out of time, bytes that break the
  // format, a send that took nothing, an end inside a unit.
  TimedOut,
  InvalidData,
  WriteZero,
  UnexpectedEnd,
};

struct IoError {
  IoErrorKind kind = IoErrorKind::Other;
  int code = 0;      // errno, or the Windows error code
  std::string text;  // the system's message followed by " (os error N)"
};

template <typename T>
using IoResult = std::expected<T, IoError>;
using IoStatus = std::expected<void, IoError>;

// errno on Linux, GetLastError() on Windows.
IoError io_error_from_code(int code);
// The error of the call that just failed.
IoError last_io_error();

// The system's message for an error code followed by " (os error N)".
std::string os_error_text(int code);

}  // namespace zuna::desktop
