#pragma once
// The two clocks of the core: the UTC wall clock for timestamps and a
// monotonic clock for the idle limit. Tests hand in their own.

#include <chrono>
#include <cstdint>

namespace zuna {

class Clock {
 public:
  virtual ~Clock() = default;
  // Whole Unix seconds of the current UTC time.
  virtual std::int64_t unix_seconds() const = 0;
  // A monotonic instant; only differences mean anything.
  virtual std::chrono::nanoseconds monotonic() const = 0;
};

const Clock& system_clock() noexcept;

std::int64_t now_unix_seconds();

}  // namespace zuna
