/*
 * Turns Windows error codes into IoError. Each one carries the system's message converted to
 * UTF-8, with the code appended.
 */
#include <windows.h>

#include "platform/io_error.hpp"
#include "platform/wide_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {

IoError io_error_from_code(int code) {
  IoErrorKind kind = IoErrorKind::Other;
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) kind = IoErrorKind::NotFound;
  if (code == ERROR_ACCESS_DENIED) kind = IoErrorKind::PermissionDenied;
  return IoError{kind, code, os_error_text(code)};
}

IoError last_io_error() { return io_error_from_code(static_cast<int>(::GetLastError())); }

std::string os_error_text(int code) {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message;
  if (n != 0 && buffer != nullptr) message.assign(buffer, n);
  if (buffer != nullptr) ::LocalFree(buffer);
  // System messages end in a line break, which would otherwise split the text before " (os error
  // 2)".
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  std::string text = message.empty() ? std::string("Unknown error") : utf16_to_utf8_lossy(as_utf16(message));
  return text + " (os error " + std::to_string(code) + ")";
}

}  // namespace zuna::desktop
