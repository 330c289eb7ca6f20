#include "platform/system_theme.hpp"

#include <windows.h>

namespace zuna::desktop {
namespace {

constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::optional<bool> read_dark_setting() {
  DWORD light = 0;
  DWORD size = sizeof light;
  const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                                        nullptr, &light, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return light == 0;
}

}  // namespace

// The registry signals the event when a value of the key changes; the
// notification is asked for again before every read.
struct SystemTheme::Watch {
  HKEY key = nullptr;
  HANDLE changed = nullptr;
  bool read = false;
  std::optional<bool> dark;

  bool arm() {
    return ::RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE) == ERROR_SUCCESS;
  }
};

SystemTheme::SystemTheme() : watch_(std::make_unique<Watch>()) {
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_NOTIFY, &watch_->key) != ERROR_SUCCESS) {
    watch_->key = nullptr;
    return;
  }
  watch_->changed = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

SystemTheme::~SystemTheme() {
  if (watch_->key != nullptr) ::RegCloseKey(watch_->key);
  if (watch_->changed != nullptr) ::CloseHandle(watch_->changed);
}

std::optional<bool> SystemTheme::uses_dark() {
  Watch& w = *watch_;
  // Without a watch (no such key yet, no event) the setting is read every
  // time, so that it is never stale.
  if (w.key == nullptr || w.changed == nullptr) return read_dark_setting();
  if (w.read && ::WaitForSingleObject(w.changed, 0) != WAIT_OBJECT_0) return w.dark;
  w.read = w.arm();
  w.dark = read_dark_setting();
  return w.dark;
}

}  // namespace zuna::desktop
