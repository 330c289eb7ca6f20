/*
 * Converts with localtime_r, which fills the caller's struct rather than a shared static one.
 */
#include "platform/local_time.hpp"

namespace zuna::desktop {

std::optional<std::tm> local_calendar_time(std::int64_t unix_seconds) {
  std::tm local{};
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  if (localtime_r(&t, &local) == nullptr) return std::nullopt;
  return local;
}

}  // namespace zuna::desktop
