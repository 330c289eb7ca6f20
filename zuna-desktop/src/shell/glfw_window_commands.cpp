/*
 * Passes the App's window commands on to GLFW and the visibility helpers, for a window it borrows
 * and does not destroy. Closing works through GLFW's should-close flag, which the main loop reads
 * after it has drawn a frame, so cancel_close within a frame keeps the window open.
 */
#include "shell/glfw_window_commands.hpp"

#include <GLFW/glfw3.h>

#include <cmath>

#include "shell/window_visibility.hpp"

namespace zuna::desktop {

std::optional<WindowPosition> GlfwWindowCommands::outer_position() {
  int x = 0, y = 0;
  (void)glfwGetError(nullptr);  // an older error is not this call's
  glfwGetWindowPos(window_, &x, &y);
  if (glfwGetError(nullptr) != GLFW_NO_ERROR) return std::nullopt;
  return WindowPosition{static_cast<float>(x), static_cast<float>(y)};
}

void GlfwWindowCommands::hide() { hide_from_desktop(window_); }

void GlfwWindowCommands::show_at(WindowPosition position) {
  // Rounds to the nearest whole coordinate, where a bare cast would drop the fraction: 99.6
  // becomes 100, not 99.
  show_on_desktop(window_, static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)));
}

void GlfwWindowCommands::focus() { glfwFocusWindow(window_); }
void GlfwWindowCommands::request_attention() { glfwRequestWindowAttention(window_); }
void GlfwWindowCommands::request_repaint() {
  if (repaint_) repaint_();
}
bool GlfwWindowCommands::close_pressed() { return glfwWindowShouldClose(window_); }
void GlfwWindowCommands::cancel_close() { glfwSetWindowShouldClose(window_, GLFW_FALSE); }
void GlfwWindowCommands::close() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

}  // namespace zuna::desktop
