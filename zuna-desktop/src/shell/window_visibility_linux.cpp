#include "shell/window_visibility.hpp"

#include <GLFW/glfw3.h>

namespace zuna::desktop {

// A window manager keeps a window that is moved off the screen partly on
// it, so the window is unmapped: it leaves the screen, the taskbar and the
// keyboard focus together, and the loop's frames do not depend on it.
void hide_from_desktop(GLFWwindow* window) { glfwHideWindow(window); }

// Moved while unmapped, so that it maps where it was saved.
void show_on_desktop(GLFWwindow* window, int x, int y) {
  glfwSetWindowPos(window, x, y);
  glfwShowWindow(window);
}

void on_session_end(GLFWwindow*, std::function<void()>) {}

}  // namespace zuna::desktop
