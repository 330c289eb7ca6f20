/*
 * Gives the POSIX process id as an unsigned 32-bit number.
 */
#include <unistd.h>

#include "platform/process.hpp"

namespace zuna::desktop::platform {

std::uint32_t current_process_id() noexcept { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace zuna::desktop::platform
