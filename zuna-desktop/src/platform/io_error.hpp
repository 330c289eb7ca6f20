#pragma once
// Turning a system error code into the shell's IoError.

#include "platform/file_system.hpp"

namespace zuna::desktop {

// errno on Linux, GetLastError() on Windows.
IoError io_error_from_code(int code);
// The error of the call that just failed.
IoError last_io_error();

}  // namespace zuna::desktop
