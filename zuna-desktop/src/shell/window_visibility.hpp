#pragma once
// What hiding to the tray needs of the system beyond GLFW: a window out of
// sight without a taskbar button and without the keyboard focus, and the
// end of the user's session.

#include <functional>

struct GLFWwindow;

namespace zuna::desktop {

// Hidden while the loop goes on drawing its frames.
void hide_from_desktop(GLFWwindow* window);
// Back at (x, y), the outer position it was saved at.
void show_on_desktop(GLFWwindow* window, int x, int y);

// Runs `at_end` when the system ends the session (logoff or shut down)
// while the window is open; the process does not outlive that. Nothing
// where the system has no such notice for a window.
void on_session_end(GLFWwindow* window, std::function<void()> at_end);

}  // namespace zuna::desktop
