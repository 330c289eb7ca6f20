#pragma once
// When the extension last reached the program: written by the connection
// threads at every ping, read by the settings page's extension badge.

#include <atomic>
#include <cstdint>

namespace zuna::desktop::bridge {

// Unix seconds of the last ping, 0 for never.
inline std::atomic<std::int64_t> last_bridge_ping{0};

}  // namespace zuna::desktop::bridge
