// Links Dear ImGui, its GLFW and Direct3D 11 backends and GLFW into one
// program and prints their versions; it opens no window.
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_dx11.h>

#include <cstdio>

int main() {
  // Taken by address so that the backends must link, without being run.
  volatile auto init_glfw = &ImGui_ImplGlfw_InitForOther;
  volatile auto init_renderer = &ImGui_ImplDX11_Init;
  volatile auto create_window = &glfwCreateWindow;
  (void)init_glfw;
  (void)init_renderer;
  (void)create_window;

  ImGuiContext* context = ImGui::CreateContext();
  const bool ok = IMGUI_CHECKVERSION();
  ImGui::DestroyContext(context);
  std::printf("imgui %s glfw %s\n", ImGui::GetVersion(), glfwGetVersionString());
  return ok ? 0 : 1;
}
