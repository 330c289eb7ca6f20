/*
 * Draws ImGui frames through OpenGL 3 into a GLFW window. The factory makes the window's context
 * current and starts both ImGui backends; the renderer it returns shuts them down, so it must go
 * before the ImGui context and the window. In each frame new_frame comes before present.
 */
#include <GLFW/glfw3.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include "shell/window_renderer.hpp"

namespace zuna::desktop {
namespace {

class OpenGlRenderer final : public WindowRenderer {
 public:
  explicit OpenGlRenderer(GLFWwindow* window) : window_(window) {}
  ~OpenGlRenderer() override {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
  }

  std::string_view device_name() const override { return "OpenGL 3"; }

  void new_frame() override {
    ImGui_ImplOpenGL3_NewFrame();
    // From here on the backend has a font texture of its own, which a later bake must replace.
    started_ = true;
    ImGui_ImplGlfw_NewFrame();
  }

  void present(ImDrawData& draw_data, ImVec4 clear) override {
    int width = 0, height = 0;
    // The viewport is in pixels, which can differ from the window's size in screen coordinates.
    glfwGetFramebufferSize(window_, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(clear.x, clear.y, clear.z, clear.w);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(&draw_data);
    glfwSwapBuffers(window_);
  }

  void reload_fonts() override {
    // Before the first frame the backend uploads the atlas itself.
    if (!started_) return;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }

 private:
  GLFWwindow* window_;
  bool started_ = false;
};

}  // namespace

void set_renderer_window_hints() {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
}

std::expected<std::unique_ptr<WindowRenderer>, std::string> make_window_renderer(GLFWwindow* window,
                                                                                RendererOptions) {
  glfwMakeContextCurrent(window);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  if (!ImGui_ImplOpenGL3_Init("#version 130")) {
    // The GLFW backend is already running, and no renderer exists yet whose destructor would stop
    // it.
    ImGui_ImplGlfw_Shutdown();
    return std::unexpected(std::string("OpenGL 3 could not be initialised"));
  }
  return std::make_unique<OpenGlRenderer>(window);
}

}  // namespace zuna::desktop
