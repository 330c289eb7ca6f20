#pragma once
// When the next frame is due while no input arrives: the earliest repaint
// that a frame asked for.

#include <algorithm>
#include <chrono>
#include <optional>

namespace zuna::desktop {

class RepaintSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  // Called as a frame begins: requests are made anew by every frame.
  void clear() noexcept { deadline_.reset(); }
  void request_at(Clock::time_point at) noexcept {
    if (!deadline_ || at < *deadline_) deadline_ = at;
  }
  // How long the loop may sleep waiting for input; none: until input comes.
  std::optional<std::chrono::duration<double>> wait_time(Clock::time_point now) const noexcept {
    if (!deadline_) return std::nullopt;
    return std::max(std::chrono::duration<double>(*deadline_ - now), std::chrono::duration<double>(0));
  }

 private:
  std::optional<Clock::time_point> deadline_;
};

}  // namespace zuna::desktop
