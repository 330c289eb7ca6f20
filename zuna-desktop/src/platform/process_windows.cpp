/*
 * Answers the same questions from Win32, working in UTF-16 and converting arguments to UTF-8.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/io_error.hpp"
#include "platform/process.hpp"
#include "platform/wide_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {

std::uint32_t current_process_id() noexcept { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

// The parameters are ignored in favour of the process's wide command line. If that cannot be
// split, the result is empty, without even the program's path.
std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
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
    // A path that does not fit returns the full buffer size, so only a smaller n is complete; the
    // buffer grows from 260 to 520 characters and so on.
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zuna::desktop
