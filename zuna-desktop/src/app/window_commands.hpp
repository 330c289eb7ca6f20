#pragma once
// What the App asks of its main window: where it is, hiding it, bringing it
// forward and closing it. The shell implements it on the real window;
// tests hand in their own.

#include <optional>

namespace zuna::desktop {

struct WindowPosition {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

class WindowCommands {
 public:
  virtual ~WindowCommands() = default;
  // The window's outer position; none when the system does not say.
  virtual std::optional<WindowPosition> outer_position() = 0;
  // Out of sight while its frames run on: no pixel on screen, no taskbar
  // button, and the keyboard focus with another window, so nothing typed
  // reaches a hidden window.
  virtual void hide() = 0;
  // Back from hide() at `position` with its taskbar button; focus and
  // attention follow.
  virtual void show_at(WindowPosition position) = 0;
  virtual void focus() = 0;
  // The informational kind: the taskbar button flashes.
  virtual void request_attention() = 0;
  virtual void request_repaint() = 0;
  // Whether the close button was pressed since the last frame.
  virtual bool close_pressed() = 0;
  virtual void cancel_close() = 0;
  virtual void close() = 0;
};

}  // namespace zuna::desktop
