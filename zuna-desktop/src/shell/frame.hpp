#pragma once
// One frame of the main window, drawn from the App's state.

#include <chrono>
#include <optional>

#include "files/appearance_prefs.hpp"
#include "platform/system_theme.hpp"
#include "shell/repaint_schedule.hpp"
#include "ui/theme.hpp"

namespace zuna::desktop {

struct App;

// Another frame comes at most this long after each, input or not, so that
// the timers run while the window is idle.
inline constexpr std::chrono::milliseconds kRepaintTick{500};

// What the window keeps for its frames from one to the next.
struct FrameState {
  RepaintSchedule repaint;
  AppliedLook look;  // what the toolkit's style was derived for
  SystemTheme system_theme;
  bool window_focused = true;  // the window has the keyboard focus
};

// What a frame may ask of the window around it.
class FrameContext {
 public:
  explicit FrameContext(FrameState& state) : state_(state) {}
  // Another frame after at most `delay`, input or not.
  void request_repaint_after(std::chrono::nanoseconds delay) {
    state_.repaint.request_at(RepaintSchedule::Clock::now() + delay);
  }
  FrameState& state() { return state_; }

 private:
  FrameState& state_;
};

// `Dark`, or `System` while the system uses a dark theme; `system_dark` is
// none when the system does not say.
bool uses_dark_colours(Theme theme, std::optional<bool> system_dark) noexcept;

void update_frame(App& app, FrameContext& frame);
// A frame while the window cannot be seen (hidden to the tray, minimised):
// the timers, the bridge and the tray run as in `update_frame`, but nothing
// is laid out or drawn, so no toolkit frame is needed around it.
void update_unseen_frame(App& app, FrameContext& frame);

// Points: 196, or 160 when the window's content is narrower than 700.
float side_panel_width(float content_width);
// Points: 380 when 640 remain beside the side panel, else what remains
// less 24, at least 280.
float dialog_panel_width(float content_width, float side_width);

}  // namespace zuna::desktop
