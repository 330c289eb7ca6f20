/*
 * Draws the toolkit's frames with Direct3D 11 and carries on with a new device when the old one is
 * lost. make_window_renderer creates the device, starts the toolkit's GLFW and Direct3D backends
 * on it and hands it to the renderer, which shuts both down. A loss shows up while resizing or
 * presenting and is repaired on the spot; if that fails, the stored failure stops further drawing
 * and the main loop ends.
 */
#include <windows.h>
#include <d3d11.h>
#include <dxgi.h>
#include <wrl/client.h>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>
#include <imgui_impl_dx11.h>
#include <imgui_impl_glfw.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "shell/window_renderer.hpp"

namespace zuna::desktop {
namespace {

using Microsoft::WRL::ComPtr;

// One call creates these together and they are replaced together, because the context and swap
// chain belong to their device. An empty Device stands in between a loss and its renewal.
struct Device {
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ComPtr<IDXGISwapChain> swap_chain;
  bool software = false;
};

// Pads the code to eight hex digits, so E_FAIL ends the text as "(HRESULT 0x80004005)". Text
// beyond 95 characters is cut off.
std::string hresult_text(const char* what, HRESULT result) {
  char text[96];
  std::snprintf(text, sizeof text, "%s (HRESULT 0x%08lX)", what, static_cast<unsigned long>(result));
  return text;
}

// `renewal`: after the device was lost.
std::expected<Device, std::string> create_device(HWND window, const RendererOptions& options, bool renewal) {
  // The buffer's width and height stay zero, which makes DXGI take the size of the window's client
  // area.
  DXGI_SWAP_CHAIN_DESC chain{};
  chain.BufferCount = 2;
  chain.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  chain.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  chain.OutputWindow = window;
  chain.SampleDesc.Count = 1;
  chain.Windowed = TRUE;
  chain.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  // The toolkit's shaders need shader model 4.
  const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0};
  // Reported as it stands when the options skip both drivers, since no call then sets a result.
  HRESULT result = E_FAIL;
  // Hardware comes first and WARP is tried only after it failed or was refused; the error returned
  // is that of the last attempt.
  for (const D3D_DRIVER_TYPE driver : {D3D_DRIVER_TYPE_HARDWARE, D3D_DRIVER_TYPE_WARP}) {
    if (driver == D3D_DRIVER_TYPE_HARDWARE && options.refuse_hardware_device) continue;
    if (renewal && options.refuse_new_device) continue;
    Device made;
    D3D_FEATURE_LEVEL level{};
    result = ::D3D11CreateDeviceAndSwapChain(nullptr, driver, nullptr, 0, levels, ARRAYSIZE(levels),
                                             D3D11_SDK_VERSION, &chain, &made.swap_chain, &made.device, &level,
                                             &made.context);
    if (SUCCEEDED(result)) {
      made.software = driver == D3D_DRIVER_TYPE_WARP;
      return made;
    }
  }
  return std::unexpected(hresult_text("Direct3D 11 device could not be created", result));
}

// A driver update, a GPU reset or a display change takes the device away.
bool device_lost(HRESULT result) { return result == DXGI_ERROR_DEVICE_REMOVED || result == DXGI_ERROR_DEVICE_RESET; }

// Once failure_ is set, the Direct3D backend is already shut down and device_ may be empty, so
// methods that use either check it first. width_ and height_ hold the size of the back buffer that
// target_ was made for.
class Direct3DRenderer final : public WindowRenderer {
 public:
  Direct3DRenderer(GLFWwindow* window, Device device, RendererOptions options)
      : window_(window), device_(std::move(device)), options_(std::move(options)) {
    make_render_target();
  }
  ~Direct3DRenderer() override {
    // After a failure the backend is already down and must not be shut down twice. The members are
    // released after this body, so the device outlives the backend's objects.
    if (!failure_) ImGui_ImplDX11_Shutdown();
    ImGui_ImplGlfw_Shutdown();
  }

  std::string_view device_name() const override {
    return device_.software ? "Direct3D 11 (WARP)" : "Direct3D 11 (donanım)";
  }

  void new_frame() override {
    if (!failure_) ImGui_ImplDX11_NewFrame();
    // Runs even after a failure, because the toolkit's frame still needs its display size and
    // time.
    ImGui_ImplGlfw_NewFrame();
    started_ = true;
  }

  void present(ImDrawData& draw_data, ImVec4 clear) override {
    if (failure_) return;
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    // A minimised window has nothing to draw into.
    if (width <= 0 || height <= 0) return;
    // A window grown from 900 × 760 to 1000 × 800 gets its buffers resized here, just before the
    // first frame of the new size is drawn.
    if ((width != width_ || height != height_) && !resize(width, height)) return;
    if (!target_) return;
    const float colour[4] = {clear.x, clear.y, clear.z, clear.w};
    ID3D11RenderTargetView* targets[] = {target_.Get()};
    // The backend draws into whatever target is bound, and a resize or a new device replaces the
    // view, so it is bound at each present.
    device_.context->OMSetRenderTargets(1, targets, nullptr);
    device_.context->ClearRenderTargetView(target_.Get(), colour);
    ImGui_ImplDX11_RenderDrawData(&draw_data);
    const bool removed = options_.device_removed_at_present && options_.device_removed_at_present(device_.device.Get());
    // The sync interval of 1 waits for the vertical blank, so frames drawn back to back keep to
    // the display's rate. A simulated removal skips the real present.
    const HRESULT result = removed ? DXGI_ERROR_DEVICE_REMOVED : device_.swap_chain->Present(1, 0);
    if (device_lost(result)) make_new_device();
  }

  std::optional<std::string> failure() const override { return failure_; }
  // Reading clears the flag. The main loop answers with note_input, without which a repeated frame
  // would be skipped and the window left blank.
  bool take_lost_frame() override { return std::exchange(lost_frame_, false); }

  void reload_fonts() override {
    // Before the first frame the backend uploads the atlas itself.
    if (!started_ || failure_) return;
    // Releases the backend's objects, the old font texture among them, and builds them again from
    // the current atlas.
    ImGui_ImplDX11_InvalidateDeviceObjects();
    ImGui_ImplDX11_CreateDeviceObjects();
  }

 private:
  void make_render_target() {
    ComPtr<ID3D11Texture2D> back_buffer;
    // On failure target_ stays empty, and present draws nothing while it is.
    if (FAILED(device_.swap_chain->GetBuffer(0, IID_PPV_ARGS(&back_buffer)))) return;
    device_.device->CreateRenderTargetView(back_buffer.Get(), nullptr, &target_);
    D3D11_TEXTURE2D_DESC desc{};
    back_buffer->GetDesc(&desc);
    // Read back from the buffer instead of taken from the request: if ResizeBuffers fails without
    // a lost device, the old size stays recorded and the next present tries again.
    width_ = static_cast<int>(desc.Width);
    height_ = static_cast<int>(desc.Height);
  }

  // False when the device was lost: the frame is not drawn, the next one
  // is, on a new device.
  bool resize(int width, int height) {
    // The view refers to the back buffer, and ResizeBuffers fails while such references are held.
    target_.Reset();
    // The count of 0 and the unknown format keep the chain's two buffers and their format.
    const HRESULT result = device_.swap_chain->ResizeBuffers(0, static_cast<UINT>(width), static_cast<UINT>(height),
                                                             DXGI_FORMAT_UNKNOWN, 0);
    if (device_lost(result)) {
      make_new_device();
      return false;
    }
    make_render_target();
    return true;
  }

  // Everything made on the lost device goes with it; the device (hardware,
  // else WARP), its swap chain and the toolkit's objects are made anew. The
  // font texture follows on the next frame, uploaded by the backend.
  void make_new_device() {
    // The backend goes first, while the device its objects were made on still exists.
    ImGui_ImplDX11_Shutdown();
    target_.Reset();
    device_.context->ClearState();
    // Releases the old swap chain before another is made for the same window.
    device_ = Device{};
    auto device = create_device(glfwGetWin32Window(window_), options_, true);
    if (!device) {
      failure_ = device.error();
      return;
    }
    device_ = std::move(*device);
    if (!ImGui_ImplDX11_Init(device_.device.Get(), device_.context.Get())) {
      // Keeps the rule that the backend is down whenever failure_ is set.
      ImGui_ImplDX11_Shutdown();
      failure_ = "Direct3D 11 renderer could not be initialised";
      return;
    }
    make_render_target();
    // Set only once drawing can go on; the failed paths above report through failure_ instead.
    lost_frame_ = true;
  }

  GLFWwindow* window_;
  Device device_;
  RendererOptions options_;
  std::optional<std::string> failure_;
  bool lost_frame_ = false;
  ComPtr<ID3D11RenderTargetView> target_;
  int width_ = 0;
  int height_ = 0;
  bool started_ = false;
};

}  // namespace

void set_renderer_window_hints() {
  // Direct3D draws into the window; it needs no OpenGL context.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
}

std::expected<std::unique_ptr<WindowRenderer>, std::string> make_window_renderer(GLFWwindow* window,
                                                                                RendererOptions options) {
  auto device = create_device(glfwGetWin32Window(window), options, false);
  if (!device) return std::unexpected(device.error());
  // The true installs the backend's input callbacks, which call on those set before, so this must
  // come after watch_input.
  ImGui_ImplGlfw_InitForOther(window, true);
  if (!ImGui_ImplDX11_Init(device->device.Get(), device->context.Get())) {
    // Undoes the one backend already started; the device is released by its own pointers.
    ImGui_ImplGlfw_Shutdown();
    return std::unexpected(std::string("Direct3D 11 renderer could not be initialised"));
  }
  return std::make_unique<Direct3DRenderer>(window, std::move(*device), std::move(options));
}

}  // namespace zuna::desktop
