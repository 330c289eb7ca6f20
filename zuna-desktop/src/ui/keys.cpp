#include "ui/keys.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <array>
#include <bitset>
#include <cfloat>

namespace zuna::desktop {
namespace {

// GLFW names keys by their place on a US keyboard; the keypad gives Plus on
// every layout.
constexpr std::array<int, 1> kPlus{GLFW_KEY_KP_ADD};
constexpr std::array<int, 1> kEquals{GLFW_KEY_EQUAL};
constexpr std::array<int, 2> kMinus{GLFW_KEY_MINUS, GLFW_KEY_KP_SUBTRACT};
constexpr std::array<int, 2> kDigit0{GLFW_KEY_0, GLFW_KEY_KP_0};
constexpr std::array<int, 1> kF{GLFW_KEY_F};
constexpr std::array<int, 1> kN{GLFW_KEY_N};
constexpr std::array<int, 1> kEscape{GLFW_KEY_ESCAPE};
constexpr std::array<int, 2> kEnter{GLFW_KEY_ENTER, GLFW_KEY_KP_ENTER};
constexpr std::array<int, 1> kArrowUp{GLFW_KEY_UP};
constexpr std::array<int, 1> kArrowDown{GLFW_KEY_DOWN};

constexpr std::size_t kKeyCount = 512;  // the size of ImGuiIO::KeysDown
static_assert(GLFW_KEY_LAST < static_cast<int>(kKeyCount));

// Presses consumed in the current frame of the current context.
struct Consumed {
  const ImGuiContext* context = nullptr;
  int frame = -1;
  std::bitset<kKeyCount> codes;
};
Consumed consumed;

Consumed& consumed_this_frame() {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  const int frame = ImGui::GetFrameCount();
  if (consumed.context != context || consumed.frame != frame) {
    consumed.context = context;
    consumed.frame = frame;
    consumed.codes.reset();
  }
  return consumed;
}

bool modifiers_match(Modifiers modifiers) {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.KeyAlt || io.KeySuper) return false;
  return modifiers == Modifiers::Command ? io.KeyCtrl : !io.KeyCtrl;
}

}  // namespace

std::span<const int> key_codes(Key key) {
  switch (key) {
    case Key::Plus: return kPlus;
    case Key::Equals: return kEquals;
    case Key::Minus: return kMinus;
    case Key::Digit0: return kDigit0;
    case Key::F: return kF;
    case Key::N: return kN;
    case Key::Escape: return kEscape;
    case Key::Enter: return kEnter;
    case Key::ArrowUp: return kArrowUp;
    case Key::ArrowDown: return kArrowDown;
  }
  return {};
}

bool consume_key(Modifiers modifiers, Key key) {
  if (!modifiers_match(modifiers)) return false;
  Consumed& taken = consumed_this_frame();
  ImGuiIO& io = ImGui::GetIO();
  for (int code : key_codes(key)) {
    const auto index = static_cast<std::size_t>(code);
    if (taken.codes.test(index) || !ImGui::IsKeyPressed(code, true)) continue;
    taken.codes.set(index);
    // A fresh press has lasted 0 s; a tiny positive duration hides it from
    // the widgets that follow, and the next frame counts on as before.
    if (io.KeysDownDuration[index] == 0.0f) io.KeysDownDuration[index] = FLT_MIN;
    return true;
  }
  return false;
}

}  // namespace zuna::desktop
