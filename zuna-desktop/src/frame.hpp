#pragma once
// One frame of the main window, drawn from the App's state.

#include <chrono>

#include "repaint_schedule.hpp"

namespace zuna::desktop {

struct App;

// What a frame may ask of the window around it.
class FrameContext {
 public:
  explicit FrameContext(RepaintSchedule& repaint) : repaint_(repaint) {}
  // Another frame after at most `delay`, input or not.
  void request_repaint_after(std::chrono::nanoseconds delay) {
    repaint_.request_at(RepaintSchedule::Clock::now() + delay);
  }

 private:
  RepaintSchedule& repaint_;
};

void update_frame(App& app, FrameContext& frame);

}  // namespace zuna::desktop
