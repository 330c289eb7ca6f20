/*
 * Asks the X11 window manager to drop or restore the window's taskbar and pager entries, and gives
 * up keyboard focus when hiding. Both directions use the same client message and differ only in
 * its first data word. The session-end callback is discarded here and never runs.
 */
#include "shell/window_visibility.hpp"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace zuna::desktop {
namespace {

// _NET_WM_STATE: 1 adds, 0 removes.
void set_skip_taskbar(GLFWwindow* window, long add) {
  Display* display = glfwGetX11Display();
  const Window x_window = glfwGetX11Window(window);
  if (!display || !x_window) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x_window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False));
  event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False));
  event.xclient.data.l[3] = 1;  // a normal application
  // Window managers listen for state requests on the root window with these masks, so the event
  // goes there and names the window inside.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

void leave_focus_and_taskbar(GLFWwindow* window) {
  set_skip_taskbar(window, 1);
  Display* display = glfwGetX11Display();
  const Window x_window = glfwGetX11Window(window);
  if (!display || !x_window) return;
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(display, &focused, &revert);
  // Focus is released only if this window holds it, so another window's focus is left alone;
  // PointerRoot then lets keys follow the pointer.
  if (focused == x_window) XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XFlush(display);
}

void return_to_taskbar(GLFWwindow* window) { set_skip_taskbar(window, 0); }

void on_session_end(GLFWwindow*, std::function<void()>) {}

}  // namespace zuna::desktop
