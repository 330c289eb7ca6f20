#pragma once
// One frame of the main window, drawn from the App's state.

#include <chrono>

#include "repaint_schedule.hpp"

namespace zuna::desktop {

struct App;

// Another frame comes at most this long after each, input or not, so that
// the timers run while the window is idle.
inline constexpr std::chrono::milliseconds kRepaintTick{500};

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

// Points: 196, or 160 when the window's content is narrower than 700.
float side_panel_width(float content_width);
// Points: 380 when 640 remain beside the side panel, else what remains
// less 24, at least 280.
float dialog_panel_width(float content_width, float side_width);

}  // namespace zuna::desktop
