// The Win32 clipboard under the real window system (wine's, in scripts/test).
#include <windows.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "shell/window_clipboard.hpp"

namespace zuna::desktop {
namespace {

// Another program's copy: a text of its own, its window none of ours.
bool copy_elsewhere(const wchar_t* text) {
  // A null owner keeps the app's window out of this copy, so to the clipboard under test it looks
  // like a foreign program's.
  if (!::OpenClipboard(nullptr)) return false;
  // Counted in bytes with the terminating zero: the 12 characters of "Müşteri notu" need (12 + 1)
  // * 2 = 26.
  const std::size_t size = (std::wcslen(text) + 1) * sizeof(wchar_t);
  // SetClipboardData wants movable memory, hence the lock around the copy.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  bool done = memory != nullptr && ::EmptyClipboard();
  if (done) {
    std::memcpy(::GlobalLock(memory), text, size);
    ::GlobalUnlock(memory);
    done = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  }
  // After a successful SetClipboardData the system owns the block, so it is freed here only when
  // the hand-over did not happen.
  if (!done && memory != nullptr) ::GlobalFree(memory);
  ::CloseClipboard();
  return done;
}

TEST(WindowClipboard, KnowsWhetherItsOwnTextIsStillThere) {
  ASSERT_TRUE(glfwInit());
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(320, 240, "Zarvel", nullptr, nullptr);
  if (window == nullptr && std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display for a window";
  ASSERT_NE(window, nullptr);
  {
    // The inner scope destroys the clipboard object before the window it was made from.
    const auto clipboard = make_window_clipboard(window);
    EXPECT_FALSE(clipboard->holds_own_text());
    ASSERT_TRUE(clipboard->set_password("portal-şifresi"));
    EXPECT_TRUE(clipboard->holds_own_text());
    ASSERT_TRUE(copy_elsewhere(L"Müşteri notu"));
    EXPECT_FALSE(clipboard->holds_own_text());
    ASSERT_TRUE(clipboard->set_text("Zarvel — pano temizlendi"));
    EXPECT_TRUE(clipboard->holds_own_text());
  }
  glfwDestroyWindow(window);
  glfwTerminate();
}

}  // namespace
}  // namespace zuna::desktop
