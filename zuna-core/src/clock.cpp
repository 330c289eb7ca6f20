/*
 * Supplies the process-wide real clock, with wall time in whole Unix seconds for stamps and steady
 * time for measuring spans.
 */
#include "zuna/clock.hpp"

namespace zuna {
namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t unix_seconds() const override {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
  // The steady clock's starting point is unspecified, so only the difference between two readings
  // means anything.
  std::chrono::nanoseconds monotonic() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
};

}  // namespace

const Clock& system_clock() noexcept {
  static const SystemClock clock;
  return clock;
}

std::int64_t now_unix_seconds() { return system_clock().unix_seconds(); }

}  // namespace zuna
