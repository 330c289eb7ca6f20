#include "shell/window_visibility.hpp"

#include <windows.h>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

namespace zuna::desktop {
namespace {

WNDPROC glfw_procedure = nullptr;
std::function<void()> session_end;

LRESULT CALLBACK session_watch(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The process ends soon after this message returns.
  if (message == WM_ENDSESSION && wparam && session_end) {
    auto at_end = std::move(session_end);
    session_end = nullptr;
    at_end();
    return 0;
  }
  return CallWindowProcW(glfw_procedure, hwnd, message, wparam, lparam);
}

// A tool window has no taskbar button; the style takes effect while the
// window is hidden, and hiding also hands the activation to another window.
void set_tool_window(HWND hwnd, bool tool, int show) {
  ShowWindow(hwnd, SW_HIDE);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  style = tool ? (style | WS_EX_TOOLWINDOW) & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)
               : (style & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW;
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style);
  ShowWindow(hwnd, show);
}

// Where a hidden window waits: beyond every monitor, still shown.
constexpr int kOffScreen = -32000;

}  // namespace

void hide_from_desktop(GLFWwindow* window) {
  glfwSetWindowPos(window, kOffScreen, kOffScreen);
  if (HWND hwnd = glfwGetWin32Window(window)) set_tool_window(hwnd, true, SW_SHOWNOACTIVATE);
}

void show_on_desktop(GLFWwindow* window, int x, int y) {
  glfwSetWindowPos(window, x, y);
  if (HWND hwnd = glfwGetWin32Window(window)) set_tool_window(hwnd, false, SW_SHOW);
}

void on_session_end(GLFWwindow* window, std::function<void()> at_end) {
  HWND hwnd = glfwGetWin32Window(window);
  if (!hwnd) return;
  session_end = std::move(at_end);
  if (!glfw_procedure) {
    glfw_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&session_watch)));
  }
}

}  // namespace zuna::desktop
