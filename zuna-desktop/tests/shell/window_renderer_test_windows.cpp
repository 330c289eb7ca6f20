// Direct3D 11 under the real window system (wine's, in scripts/test, on an
// X server of its own).
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/window_renderer.hpp"

namespace zuna::desktop {
namespace {

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(glfwInit());
    set_renderer_window_hints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(320, 240, "Zarvel", nullptr, nullptr);
    if (window_ == nullptr && std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display for a window";
    ASSERT_NE(window_, nullptr);
    context_ = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
  }
  void TearDown() override {
    if (context_) ImGui::DestroyContext(context_);
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
  }

  // One frame with a label and a button, drawn and shown.
  void draw_frame(WindowRenderer& renderer) {
    renderer.new_frame();
    ImGui::NewFrame();
    ImGui::Begin("Çizim");
    ImGui::TextUnformatted("Şifre");
    ImGui::Button("Kaydet");
    ImGui::End();
    ImGui::Render();
    renderer.present(*ImGui::GetDrawData(), ImVec4(0.93f, 0.95f, 0.97f, 1.0f));
  }

  GLFWwindow* window_ = nullptr;
  ImGuiContext* context_ = nullptr;
};

TEST_F(Renderer, DrawsOnTheHardwareDeviceWhereThereIsOne) {
  auto renderer = make_window_renderer(window_);
  ASSERT_TRUE(renderer) << renderer.error();
  EXPECT_EQ((*renderer)->device_name(), "Direct3D 11 (donanım)");
  draw_frame(**renderer);
  draw_frame(**renderer);
}

TEST_F(Renderer, TakesTheWarpDeviceWhenTheHardwareOneIsRefused) {
  RendererOptions options;
  options.refuse_hardware_device = true;
  auto renderer = make_window_renderer(window_, options);
  ASSERT_TRUE(renderer) << renderer.error();
  EXPECT_EQ((*renderer)->device_name(), "Direct3D 11 (WARP)");
  draw_frame(**renderer);
  // A new atlas is uploaded again, and the window resized drawn into.
  ImGui::GetIO().Fonts->Clear();
  ImGui::GetIO().Fonts->AddFontDefault();
  ImGui::GetIO().Fonts->Build();
  (*renderer)->reload_fonts();
  glfwSetWindowSize(window_, 400, 300);
  draw_frame(**renderer);
}

}  // namespace
}  // namespace zuna::desktop
