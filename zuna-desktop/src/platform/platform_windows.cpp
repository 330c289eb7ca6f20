/*
 * Supplies the Windows side of the platform functions, converting between the UTF-8 text of the
 * interface and the UTF-16 of the system calls. Calls that fill a buffer report its fit through
 * their return value, so environment_path and current_executable retry with a larger one until the
 * result fits. The single-instance claim rests on a named mutex whose handle is deliberately kept
 * open.
 */
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "platform/platform.hpp"
#include "platform/wide_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop::platform {

std::optional<std::filesystem::path> environment_path(const char* name) {
  const std::wstring wide_name = to_wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    // An empty value also gives 0; only the last error tells it from absence.
    ::SetLastError(ERROR_SUCCESS);
    const DWORD n = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::filesystem::path();
    }
    // When the value fits, n is its length without the terminator; otherwise it is the size needed
    // with it. A value of 300 characters first gives 301, the buffer grows to that, and the next
    // call gives 300. Looping also covers a value that grows between calls.
    if (n < value.size()) {
      value.resize(n);
      return std::filesystem::path(value);
    }
    value.resize(n);
  }
}

std::filesystem::path temporary_folder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD n = ::GetTempPathW(MAX_PATH + 2, buffer);
  // A result above MAX_PATH + 1 is the size needed, not a length, so the buffer holds no usable
  // path.
  if (n == 0 || n > MAX_PATH + 1) return std::filesystem::path(L"C:\\Windows\\Temp");
  return std::filesystem::path(std::wstring(buffer, n));
}

InstanceClaim claim_single_instance(std::string_view mutex_name, const std::filesystem::path&) {
  const std::wstring name = to_wide(mutex_name);
  HANDLE handle = ::CreateMutexW(nullptr, FALSE, name.c_str());
  // Must directly follow CreateMutexW, which returns a valid handle even when the name already
  // exists; only the last error tells the two cases apart. The mutex is never acquired, its
  // existence alone is the claim.
  const DWORD error = ::GetLastError();
  if (handle == nullptr) return InstanceClaim::Unprotected;
  // The handle stays open, unclosed, until the process ends.
  return error == ERROR_ALREADY_EXISTS ? InstanceClaim::AlreadyRunning : InstanceClaim::First;
}

namespace {

void show_message(std::string_view caption, std::string_view text, UINT icon) {
  const std::wstring wide_caption = to_wide(caption);
  const std::wstring wide_text = to_wide(text);
  ::MessageBoxW(nullptr, wide_text.c_str(), wide_caption.c_str(), icon | MB_OK);
}

}  // namespace

void show_information(std::string_view caption, std::string_view text) {
  show_message(caption, text, MB_ICONINFORMATION);
}

void show_error(std::string_view caption, std::string_view text) { show_message(caption, text, MB_ICONERROR); }

std::string os_error_text(int code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, which
  // LocalFree must release. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments
  // are supplied for them.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message;
  if (n != 0 && buffer != nullptr) message.assign(buffer, n);
  if (buffer != nullptr) ::LocalFree(buffer);
  // System messages end in a line break, which would split the text: "Access is denied." and its
  // line break become "Access is denied. (os error 5)".
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  std::string text = message.empty() ? std::string("Unknown error") : utf16_to_utf8_lossy(as_utf16(message));
  return text + " (os error " + std::to_string(code) + ")";
}

std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  // Splits the process's own UTF-16 command line, since the narrow argv may already have lost
  // characters. On failure the list is empty, without even the program's path.
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) {
    const std::u16string_view argument = as_utf16(wide[i]);
    std::string lossy = utf16_to_utf8_lossy(argument);
    // An unpaired surrogate leaves the two forms different.
    arguments.push_back(lossy == utf16_to_generalized_utf8(argument) ? std::move(lossy) : std::string());
  }
  ::LocalFree(wide);
  return arguments;
}

std::expected<std::filesystem::path, std::string> current_executable() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::unexpected(os_error_text(static_cast<int>(::GetLastError())));
    // A cut path returns exactly the buffer size, so only a smaller n is complete. The buffer
    // starts at 260 characters and doubles to 520, 1040 and so on.
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

UiFontFiles ui_font_files() {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  // Falls back to the usual location when the Windows folder cannot be read. The files listed
  // below are not checked for existence.
  const std::filesystem::path windows =
      n == 0 || n > MAX_PATH ? std::filesystem::path(L"C:\\Windows") : std::filesystem::path(std::wstring(buffer, n));
  const std::filesystem::path fonts = windows / L"Fonts";
  return {{fonts / L"segoeui.ttf", fonts / L"tahoma.ttf", fonts / L"arial.ttf"},
          {fonts / L"segoeuib.ttf", fonts / L"tahomabd.ttf", fonts / L"arialbd.ttf"},
          {fonts / L"consola.ttf", fonts / L"cour.ttf"}};
}

}  // namespace zuna::desktop::platform
