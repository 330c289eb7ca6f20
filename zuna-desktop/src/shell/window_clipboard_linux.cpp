#include "shell/window_clipboard.hpp"

#include <GLFW/glfw3.h>

#include "zuna/secret.hpp"

namespace zuna::desktop {
namespace {

// X11 through GLFW, which keeps its own copy and cannot tell of a failure.
class GlfwClipboard final : public Clipboard {
 public:
  explicit GlfwClipboard(GLFWwindow* window) : window_(window) {}
  bool set_text(std::string_view text) override { return put(text); }
  bool set_password(std::string_view password) override { return put(password); }

 private:
  bool put(std::string_view text) {
    // The terminated copy is wiped again when it goes.
    SecretString terminated(text);
    terminated.push_back('\0');
    glfwSetClipboardString(window_, terminated.data());
    return true;
  }

  GLFWwindow* window_;
};
}  // namespace

std::unique_ptr<Clipboard> make_window_clipboard(GLFWwindow* window) { return std::make_unique<GlfwClipboard>(window); }

}  // namespace zuna::desktop
