#pragma once
// The running process as other programs see it.

#include <cstdint>

namespace zuna::desktop::platform {

std::uint32_t current_process_id() noexcept;

}  // namespace zuna::desktop::platform
