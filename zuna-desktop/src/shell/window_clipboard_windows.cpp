#include "shell/window_clipboard.hpp"

#include <GLFW/glfw3.h>
#include <windows.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include <cstring>

#include "zuna/secret.hpp"

namespace zuna::desktop {
namespace {

// Win32 directly: GLFW can neither report a busy clipboard nor add the
// formats that keep a password out of the history.
class Win32Clipboard final : public Clipboard {
 public:
  explicit Win32Clipboard(GLFWwindow* window) : owner_(glfwGetWin32Window(window)) {}
  bool set_text(std::string_view text) override { return put(text, false); }
  bool set_password(std::string_view password) override { return put(password, true); }

  // Every change of the clipboard, by any program, moves its sequence
  // number on. A system that gives none (0) cannot tell: the text counts as
  // still there, so that a password is never left behind.
  bool holds_own_text() override { return put_ && (sequence_ == 0 || ::GetClipboardSequenceNumber() == sequence_); }

 private:
  // The UTF-16 text goes straight into the clipboard's own memory.
  static HGLOBAL wide_text(std::string_view text) {
    const int length = text.empty() ? 0
                                    : ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                            nullptr, 0);
    if (!text.empty() && length == 0) return nullptr;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t));
    if (memory == nullptr) return nullptr;
    auto* wide = static_cast<wchar_t*>(::GlobalLock(memory));
    if (wide == nullptr) {
      ::GlobalFree(memory);
      return nullptr;
    }
    if (length > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide, length);
    wide[length] = L'\0';
    ::GlobalUnlock(memory);
    return memory;
  }

  static HGLOBAL dword(DWORD value) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof value);
    if (memory == nullptr) return nullptr;
    void* data = ::GlobalLock(memory);
    if (data == nullptr) {
      ::GlobalFree(memory);
      return nullptr;
    }
    std::memcpy(data, &value, sizeof value);
    ::GlobalUnlock(memory);
    return memory;
  }

  // The clipboard owns the memory once SetClipboardData accepted it.
  static bool hand_over(UINT format, HGLOBAL memory) {
    if (memory == nullptr) return false;
    if (::SetClipboardData(format, memory) == nullptr) {
      // A refused block may hold a password: zero it before it goes.
      if (void* bytes = ::GlobalLock(memory)) {
        secure_wipe(bytes, ::GlobalSize(memory));
        ::GlobalUnlock(memory);
      }
      ::GlobalFree(memory);
      return false;
    }
    return true;
  }

  bool put(std::string_view text, bool secret) {
    if (!::OpenClipboard(owner_)) return false;
    bool done = ::EmptyClipboard() && hand_over(CF_UNICODETEXT, wide_text(text));
    if (done && secret) {
      // Their content does not matter to the first; the other two say no.
      const UINT exclude = ::RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
      const UINT history = ::RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
      const UINT cloud = ::RegisterClipboardFormatW(L"CanUploadToCloudClipboard");
      done = exclude != 0 && history != 0 && cloud != 0 && hand_over(exclude, dword(0)) &&
             hand_over(history, dword(0)) && hand_over(cloud, dword(0));
      // A password without its guard formats must not stay behind.
      if (!done) ::EmptyClipboard();
    }
    ::CloseClipboard();
    // A write that changed nothing leaves the last one's text there; one
    // that emptied the clipboard and failed leaves nothing of this program's.
    const DWORD sequence = ::GetClipboardSequenceNumber();
    if (done) {
      put_ = true;
      sequence_ = sequence;
    } else if (sequence != sequence_) {
      put_ = false;
    }
    return done;
  }

  HWND owner_;
  bool put_ = false;    // the last write went through
  DWORD sequence_ = 0;  // the clipboard's sequence number after it
};
}  // namespace

std::unique_ptr<Clipboard> make_window_clipboard(GLFWwindow* window) { return std::make_unique<Win32Clipboard>(window); }

}  // namespace zuna::desktop
