#pragma once
// The system's local time zone.

#include <cstdint>
#include <ctime>
#include <optional>

namespace zuna::desktop {

// The local calendar time at that moment; none where the system cannot
// convert it.
std::optional<std::tm> local_calendar_time(std::int64_t unix_seconds);

}  // namespace zuna::desktop
