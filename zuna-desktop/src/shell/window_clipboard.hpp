#pragma once
// The clipboard, bound to the main window: on Windows the window owns what
// it puts there.

#include <memory>

#include "app/clipboard.hpp"

struct GLFWwindow;

namespace zuna::desktop {

std::unique_ptr<Clipboard> make_window_clipboard(GLFWwindow* window);

}  // namespace zuna::desktop
