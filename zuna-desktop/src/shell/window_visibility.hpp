#pragma once
// What hiding to the tray needs of the system beyond GLFW: the keyboard
// focus handed to another window and the taskbar button dropped while
// hidden, and the end of the user's session.

#include <functional>

struct GLFWwindow;

namespace zuna::desktop {

void leave_focus_and_taskbar(GLFWwindow* window);
void return_to_taskbar(GLFWwindow* window);

// Runs `at_end` when the system ends the session (logoff or shut down)
// while the window is open; the process does not outlive that. Nothing
// where the system has no such notice for a window.
void on_session_end(GLFWwindow* window, std::function<void()> at_end);

}  // namespace zuna::desktop
