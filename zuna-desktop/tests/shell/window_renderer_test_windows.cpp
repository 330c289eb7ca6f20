// Direct3D 11 under the real window system (wine's, in scripts/test, on an
// X server of its own).
#include <d3d11.h>
#include <wrl/client.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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

// A driver update or a GPU reset, as Present reports it: the next frames
// draw on a new device, with the font texture made again on it.
TEST_F(Renderer, APresentThatLostTheDeviceGoesOnOnANewOne) {
  std::vector<const void*> devices;
  // Kept alive, so that no new device can take its address.
  Microsoft::WRL::ComPtr<ID3D11Device> first;
  RendererOptions options;
  options.device_removed_at_present = [&](const void* device) {
    devices.push_back(device);
    if (!first) first = static_cast<ID3D11Device*>(const_cast<void*>(device));
    return devices.size() == 2;
  };
  auto renderer = make_window_renderer(window_, options);
  ASSERT_TRUE(renderer) << renderer.error();
  draw_frame(**renderer);
  EXPECT_FALSE((*renderer)->take_lost_frame());
  draw_frame(**renderer);
  // The lost frame is to be drawn again, once.
  EXPECT_TRUE((*renderer)->take_lost_frame());
  EXPECT_FALSE((*renderer)->take_lost_frame());
  draw_frame(**renderer);
  draw_frame(**renderer);
  EXPECT_FALSE((*renderer)->failure());
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(devices[1], devices[0]);
  EXPECT_NE(devices[2], devices[1]);
  EXPECT_EQ(devices[3], devices[2]);
  EXPECT_EQ((*renderer)->device_name(), "Direct3D 11 (donanım)");
  auto* font_view = static_cast<ID3D11ShaderResourceView*>(ImGui::GetIO().Fonts->TexID);
  ASSERT_NE(font_view, nullptr);
  Microsoft::WRL::ComPtr<ID3D11Device> font_device;
  font_view->GetDevice(&font_device);
  EXPECT_EQ(font_device.Get(), devices.back());
}

// The program then ends with its message that nothing can be drawn.
TEST_F(Renderer, WhenNoNewDeviceCanBeMadeItStopsAndSaysWhy) {
  RendererOptions options;
  options.device_removed_at_present = [](const void*) { return true; };
  options.refuse_new_device = true;
  auto renderer = make_window_renderer(window_, options);
  ASSERT_TRUE(renderer) << renderer.error();
  draw_frame(**renderer);
  ASSERT_TRUE((*renderer)->failure());
  EXPECT_EQ(*(*renderer)->failure(), "Direct3D 11 device could not be created (HRESULT 0x80004005)");
  EXPECT_FALSE((*renderer)->take_lost_frame());
  // Frames still asked of it draw nothing, until the window closes.
  draw_frame(**renderer);
  (*renderer)->reload_fonts();
}

}  // namespace
}  // namespace zuna::desktop
