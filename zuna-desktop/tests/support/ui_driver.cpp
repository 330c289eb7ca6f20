/*
 * Runs ImGui frames without a window and replays input into them. The constructor makes a context
 * on the shared font atlas, and each `frame` forgets what the last one recorded, then draws with
 * the driver installed as the widget recorder. The input helpers change ImGui's input state and
 * run frames themselves, so a press and its release are seen in separate frames. A widget has to
 * be drawn by one frame before `click` can find it by its label.
 */
#include "support/ui_driver.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/windowless_fonts.hpp"
#include "ui/allocator.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop::testing {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The key map of the window's backend, so that text fields react as there.
void map_keys(ImGuiIO& io) {
  // ImGui uses these values as indexes into `KeysDown`, which `press` fills by the same GLFW
  // codes.
  io.KeyMap[ImGuiKey_Tab] = GLFW_KEY_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = GLFW_KEY_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = GLFW_KEY_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = GLFW_KEY_UP;
  io.KeyMap[ImGuiKey_DownArrow] = GLFW_KEY_DOWN;
  io.KeyMap[ImGuiKey_Home] = GLFW_KEY_HOME;
  io.KeyMap[ImGuiKey_End] = GLFW_KEY_END;
  io.KeyMap[ImGuiKey_Delete] = GLFW_KEY_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = GLFW_KEY_BACKSPACE;
  io.KeyMap[ImGuiKey_Space] = GLFW_KEY_SPACE;
  io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
  io.KeyMap[ImGuiKey_Escape] = GLFW_KEY_ESCAPE;
  io.KeyMap[ImGuiKey_KeyPadEnter] = GLFW_KEY_KP_ENTER;
  io.KeyMap[ImGuiKey_A] = GLFW_KEY_A;
  io.KeyMap[ImGuiKey_C] = GLFW_KEY_C;
  io.KeyMap[ImGuiKey_V] = GLFW_KEY_V;
  io.KeyMap[ImGuiKey_X] = GLFW_KEY_X;
  io.KeyMap[ImGuiKey_Y] = GLFW_KEY_Y;
  io.KeyMap[ImGuiKey_Z] = GLFW_KEY_Z;
}

}  // namespace

void in_test_window(const std::function<void()>& draw, ImVec2 size) {
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(size);
  ImGui::Begin("##test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  draw();
  ImGui::End();
}

UiDriver::UiDriver(std::function<void()> draw, ImVec2 display)
    : draw_(std::move(draw)), context_(nullptr), previous_(ImGui::GetCurrentContext()) {
  // Fetched before the context is made: the first call installs the allocator, which has to be in
  // place for the context's own memory.
  ImFontAtlas& atlas = shared_ui_font_atlas();
  context_ = ImGui::CreateContext(&atlas);
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Without a settings file, window state can't pass from one test to another.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = display;
  io.DeltaTime = kFrameSeconds;
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  map_keys(io);
  // Every test starts at 100 % on a 96-DPI display in the light theme.
  set_zoom_factor(1.0f);
  set_display_scale(1.0f);
  set_dark_mode_active(false);
}

UiDriver::~UiDriver() {
  // The atlas was handed in, so it is not freed with the context and serves the next driver.
  ImGui::DestroyContext(context_);
  ImGui::SetCurrentContext(previous_);
}

void UiDriver::record(std::string_view label, const ImVec2& min, const ImVec2& max) {
  // A label drawn twice in a frame keeps its last rectangle, while `order_` lists it twice.
  rects_.insert_or_assign(std::string(label), ImRect(min, max));
  order_.emplace_back(label);
}

void UiDriver::record_text(std::string_view text, const ImVec2& min, const ImVec2& max) {
  const ImDrawList* painter = ImGui::GetWindowDrawList();
  texts_.push_back(PlacedText{std::string(text), ImRect(min, max),
                              ImRect(painter->GetClipRectMin(), painter->GetClipRectMax()),
                              ImGui::GetCurrentWindow()->Name});
}

void UiDriver::frame() {
  ImGui::SetCurrentContext(context_);
  rects_.clear();
  order_.clear();
  texts_.clear();
  set_widget_recorder(this);
  // Before `NewFrame`, which locks the atlas against changes.
  refresh_ui_fonts();
  ImGui::NewFrame();
  draw_();
  ImGui::Render();
  set_widget_recorder(nullptr);
}

void UiDriver::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

bool UiDriver::shown(std::string_view label) const { return rects_.find(label) != rects_.end(); }

ImRect UiDriver::rect(std::string_view label) const {
  const auto it = rects_.find(label);
  return it == rects_.end() ? ImRect() : it->second;
}

void UiDriver::move_mouse_to(ImVec2 position) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().MousePos = position;
  frame();
}

void UiDriver::click(std::string_view label) {
  // A failed assertion leaves only this function; the calling test runs on.
  ASSERT_TRUE(shown(label)) << "no widget \"" << label << "\" in the last frame";
  // The move has a frame of its own, so the widget is hovered before the button goes down.
  move_mouse_to(rect(label).GetCenter());
  ImGuiIO& io = ImGui::GetIO();
  io.MouseDown[0] = true;
  frame();
  io.MouseDown[0] = false;
  frame();
}

void UiDriver::press(std::initializer_list<int> codes, bool ctrl, bool alt) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.KeyCtrl = ctrl;
  io.KeyAlt = alt;
  for (int code : codes) io.KeysDown[code] = true;
  frame();
  // Without a frame that sees the release, a second press of the same code would count as held.
  for (int code : codes) io.KeysDown[code] = false;
  io.KeyCtrl = false;
  io.KeyAlt = false;
  frame();
}

void UiDriver::press(Key key, bool ctrl) { press({key_codes(key).front()}, ctrl); }

void UiDriver::type(std::string_view utf8) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
  frame();
}

}  // namespace zuna::desktop::testing
