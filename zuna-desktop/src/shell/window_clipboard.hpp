#pragma once
// The clipboard of the main window's system.

#include <memory>

#include "clipboard.hpp"

struct GLFWwindow;

namespace zuna::desktop {

std::unique_ptr<Clipboard> make_system_clipboard(GLFWwindow* window);

}  // namespace zuna::desktop
