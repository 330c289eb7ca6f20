#include "shell/window_clipboard.hpp"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "zuna/secret.hpp"

namespace zuna::desktop {
namespace {

// X11 through GLFW, which keeps its own copy and serves the CLIPBOARD
// selection from a window of its own.
class GlfwClipboard final : public Clipboard {
 public:
  explicit GlfwClipboard(GLFWwindow* window) : window_(window) {}
  bool set_text(std::string_view text) override { return put(text); }
  bool set_password(std::string_view password) override { return put(password); }

  // Another program that copies takes the selection from GLFW's window.
  bool holds_own_text() override { return owner_ != None && selection_owner() == owner_; }

 private:
  bool put(std::string_view text) {
    // The terminated copy is wiped again when it goes.
    SecretString terminated(text);
    terminated.push_back('\0');
    (void)glfwGetError(nullptr);  // an older error is not this call's
    glfwSetClipboardString(window_, terminated.data());
    // GLFW tells when it could not take the selection.
    if (glfwGetError(nullptr) != GLFW_NO_ERROR) {
      owner_ = None;
      return false;
    }
    owner_ = selection_owner();
    return true;
  }

  static Window selection_owner() {
    Display* display = glfwGetX11Display();
    if (display == nullptr) return None;
    return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
  }

  GLFWwindow* window_;
  Window owner_ = None;  // the window that served this program's last text
};
}  // namespace

std::unique_ptr<Clipboard> make_window_clipboard(GLFWwindow* window) { return std::make_unique<GlfwClipboard>(window); }

}  // namespace zuna::desktop
