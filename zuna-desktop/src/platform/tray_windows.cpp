// The tray over the shell's notification area: Shell_NotifyIconW on a
// hidden window of our own, whose messages the frame loop's message pump
// delivers. The icon is added again when Explorer restarts and announces
// "TaskbarCreated".
#include "platform/tray.hpp"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/wide_text.hpp"

namespace zuna::desktop {
namespace {

// Messages from WM_APP upwards are left to applications, so this one cannot collide with a system
// message.
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kIconId = 1;
constexpr wchar_t kWindowClass[] = L"ZarvelTray";

std::string system_reason(const char* what) {
  return std::string(what) + " (os error " + std::to_string(GetLastError()) + ")";
}

// A 32-bit icon from straight RGBA rows.
HICON make_icon(std::span<const std::uint8_t> rgba, int size) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = size;
  header.bV5Height = -size;  // top row first
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // The masks put blue in the lowest byte, so on little-endian Windows a pixel lies in memory as
  // B, G, R, A. The loop below swaps red and blue to match: 10 20 30 FF is stored as 30 20 10 FF.
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  auto* out = static_cast<std::uint8_t*>(bits);
  // Relies on create_icon having checked that `rgba` holds exactly size × size × 4 bytes, the size
  // of the bitmap. Rows of 32-bit pixels have no padding, so one running index serves both.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    out[i] = rgba[i + 2];
    out[i + 1] = rgba[i + 1];
    out[i + 2] = rgba[i];
    out[i + 3] = rgba[i + 3];
  }
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so ours are deleted whether or not it succeeded.
  DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return icon;
}

class ShellTray;

// Owns no handle itself: its destructor makes the tray remove the icon, so it must be released
// while the tray still exists.
class ShellTrayIcon final : public TrayIcon {
 public:
  ShellTrayIcon(ShellTray& tray) : tray_(tray) {}
  ~ShellTrayIcon() override;

 private:
  ShellTray& tray_;
};

class ShellTray final : public Tray {
 public:
  // The tray holds one icon at a time in its members, so the previous TrayIcon has to be released
  // before this is called again.
  std::expected<TrayIconCreated, std::string> create_icon(std::span<const std::uint8_t> rgba, int size,
                                                         std::string_view tooltip,
                                                         std::span<const std::string_view> menu_items) override {
    if (rgba.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4) {
      return std::unexpected(std::string("simge resmi bozuk"));
    }
    if (!window_ && !make_window()) return std::unexpected(system_reason("tepsi penceresi açılamadı"));
    icon_ = make_icon(rgba, size);
    if (!icon_) return std::unexpected(system_reason("simge resmi kurulamadı"));
    menu_ = CreatePopupMenu();
    if (!menu_) return std::unexpected(system_reason("menü kurulamadı"));
    TrayIconCreated created;
    for (std::string_view label : menu_items) {
      // Ids start at 1 because show_menu reads 0 as "nothing chosen". They keep counting across
      // icons, so an event still queued from an earlier menu does not match an item of the new
      // one.
      const std::uint32_t id = next_id_++;
      AppendMenuW(menu_, MF_STRING | MF_ENABLED, id, to_wide(label).c_str());
      created.item_ids.push_back(id);
    }
    // Kept as a member because add_icon needs the text again after Explorer restarts.
    tooltip_ = to_wide(tooltip);
    if (!add_icon()) {
      // The reason is taken first, since the calls in remove() may change the last error.
      const std::string reason = system_reason("Shell_NotifyIconW");
      remove();
      return std::unexpected(reason);
    }
    created.icon = std::make_unique<ShellTrayIcon>(*this);
    return created;
  }

  std::optional<TrayClick> next_icon_event() override { return events_.take_click(); }
  std::optional<std::uint32_t> next_menu_event() override { return events_.take_item(); }

  // The icon leaves the tray before its handle is destroyed. Clearing the handles makes a second
  // call harmless and stops a later TaskbarCreated from adding the icon again; the window stays
  // for the next icon.
  void remove() {
    if (added_) {
      NOTIFYICONDATAW data = icon_data();
      Shell_NotifyIconW(NIM_DELETE, &data);
      added_ = false;
    }
    if (menu_) DestroyMenu(menu_);
    if (icon_) DestroyIcon(icon_);
    menu_ = nullptr;
    icon_ = nullptr;
  }

 private:
  bool make_window() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &ShellTray::procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    RegisterClassExW(&window_class);
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    // A top-level window that is never shown: a message-only window would
    // not hear Explorer's broadcast.
    window_ = CreateWindowExW(0, kWindowClass, L"Zarvel", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                              window_class.hInstance, nullptr);
    if (!window_) return false;
    // Messages sent while the window is being created arrive before this pointer is set; the
    // procedure then finds null and leaves them to DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
  }

  // The window and the id together name the icon to the shell, so adding and deleting must both
  // start from here.
  NOTIFYICONDATAW icon_data() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    return data;
  }

  bool add_icon() {
    NOTIFYICONDATAW data = icon_data();
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon_;
    // A longer tooltip is cut. The last character is never written and stays zero, which keeps the
    // text terminated.
    wcsncpy(data.szTip, tooltip_.c_str(), std::size(data.szTip) - 1);
    added_ = Shell_NotifyIconW(NIM_ADD, &data) == TRUE;
    return added_;
  }

  void show_menu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu closes when the user clicks elsewhere only while our window
    // is in the foreground.
    SetForegroundWindow(window_);
    // Blocks in the menu's own message loop until it closes. TPM_RETURNCMD hands back the chosen
    // id here instead of through WM_COMMAND, and 0 means the menu was dismissed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                           cursor.x, cursor.y, window_, nullptr));
    // The empty message makes the menu close properly the next time it is opened, a known need of
    // menus shown from the notification area.
    PostMessageW(window_, WM_NULL, 0, 0);
    if (chosen != 0) events_.push_item(chosen);
  }

  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* tray = reinterpret_cast<ShellTray*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (tray && message == kTrayMessage) {
      // The low word holds the mouse message. A double click comes as up, double, up, so it queues
      // Left, Double, Left.
      switch (LOWORD(lparam)) {
        case WM_LBUTTONUP: tray->events_.push_click(TrayClick::Left); break;
        case WM_LBUTTONDBLCLK: tray->events_.push_click(TrayClick::Double); break;
        case WM_RBUTTONUP:
          // Queued before the menu opens, so the click comes ahead of the item chosen from it.
          tray->events_.push_click(TrayClick::Right);
          if (tray->menu_) tray->show_menu();
          break;
        default: break;
      }
      return 0;
    }
    // The message number is known only at run time, so it cannot be a case label. Without an icon
    // there is nothing to add again.
    if (tray && message == tray->taskbar_created_ && tray->icon_) {
      tray->add_icon();
      return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  HMENU menu_ = nullptr;
  UINT taskbar_created_ = 0;
  bool added_ = false;
  std::wstring tooltip_;
  std::uint32_t next_id_ = 1;
  // Has no lock: the window's messages arrive on the thread that created it, so create_icon and
  // the queue readers belong on that same thread.
  TrayEventQueues events_;
};

ShellTrayIcon::~ShellTrayIcon() { tray_.remove(); }

}  // namespace

Tray& system_tray() {
  static ShellTray tray;
  return tray;
}

}  // namespace zuna::desktop
