#pragma once
// Differences of times that came from outside (files, the clock): they
// saturate at the ends of the range instead of overflowing.

#include <chrono>
#include <cstdint>
#include <limits>

namespace zuna::desktop {

constexpr std::int64_t saturating_difference(std::int64_t later, std::int64_t earlier) noexcept {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(later, earlier, &result)) {
    return earlier < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return result;
}

constexpr std::chrono::nanoseconds saturating_difference(std::chrono::nanoseconds later,
                                                         std::chrono::nanoseconds earlier) noexcept {
  return std::chrono::nanoseconds(saturating_difference(later.count(), earlier.count()));
}

}  // namespace zuna::desktop
