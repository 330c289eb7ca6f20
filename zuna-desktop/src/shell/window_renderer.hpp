#pragma once
// What draws the toolkit's frames into the main window: OpenGL 3 on Linux;
// Direct3D 11 on Windows, on the hardware device or, where there is none (a
// remote desktop, a virtual machine, no vendor driver), on the WARP software
// device that every supported Windows has. It also starts the toolkit's
// GLFW backend for the window.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

struct GLFWwindow;

namespace zuna::desktop {

struct RendererOptions {
  // Refuses the hardware device, as a machine without a graphics driver
  // does.
  bool refuse_hardware_device = false;
  // Asked at each present with the device drawn on; true makes that
  // present report the device removed, as after a driver update or a GPU
  // reset. Direct3D only.
  std::function<bool(const void* device)> device_removed_at_present;
  // Refuses every device after the first, as a machine whose graphics are
  // gone for good. Direct3D only.
  bool refuse_new_device = false;
};

class WindowRenderer {
 public:
  virtual ~WindowRenderer() = default;
  // "OpenGL 3", "Direct3D 11 (donanım)" or "Direct3D 11 (WARP)".
  virtual std::string_view device_name() const = 0;
  // Before the toolkit's frame begins.
  virtual void new_frame() = 0;
  // Clears the window to `clear`, draws the frame and shows it.
  virtual void present(ImDrawData& draw_data, ImVec4 clear) = 0;
  // The font atlas was baked anew: its texture is uploaded again.
  virtual void reload_fonts() = 0;
  // Why nothing can be drawn any more: the device was lost and no new one
  // could be made. None while drawing goes on.
  virtual std::optional<std::string> failure() const { return std::nullopt; }
  // True once after a present was lost with its device: the window shows
  // nothing until the next frame is drawn on the new one.
  virtual bool take_lost_frame() { return false; }
};

// The window hints the renderer needs, before the window is created.
void set_renderer_window_hints();

// With the toolkit's context current. The error says why nothing can draw
// into the window.
std::expected<std::unique_ptr<WindowRenderer>, std::string> make_window_renderer(GLFWwindow* window,
                                                                                RendererOptions options = {});

}  // namespace zuna::desktop
