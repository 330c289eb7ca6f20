/*
 * Keeps the sign-in entry as one string value under the current user's Run key. command_for builds
 * the exact text from the program's path; enable writes that text, and enabled_for reads the value
 * back and compares it, so both must go on using the same builder. Nothing is cached: each call
 * goes to the registry, and a failed write or removal carries the name of the Windows call with
 * its code.
 */
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/autostart.hpp"
#include "platform/wide_text.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"Zarvel";

// Text that reads back as itself: valid UTF-16 without a quote, which would
// end the quoted path early.
bool representable(std::wstring_view path) {
  if (path.empty() || path.find(L'"') != std::wstring_view::npos) return false;
  // The two conversions agree on well-formed text; an unpaired surrogate comes out differently and
  // so refuses the path.
  return utf16_to_generalized_utf8(as_utf16(path)) == utf16_to_utf8_lossy(as_utf16(path));
}

std::optional<std::wstring> command_for(const std::filesystem::path& program) {
  const std::wstring& path = program.native();
  if (!representable(path)) return std::nullopt;
  return L"\"" + path + L"\" --tepsi";
}

AutostartFailure registry_failure(const char* operation, LSTATUS code) {
  return AutostartFailure{AutostartFailure::Kind::Registry, operation, static_cast<std::uint32_t>(code), {}};
}

// Only a string value counts; RRF_NOEXPAND keeps an expandable string from
// being turned into one.
constexpr DWORD kReadFlags = RRF_RT_REG_SZ | RRF_NOEXPAND;

class RegistryAutostart final : public Autostart {
 public:
  bool enabled_for(const std::filesystem::path& program) override {
    const std::optional<std::wstring> command = command_for(program);
    if (!command) return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and only learns the size, in bytes.
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, kReadFlags, &type, nullptr, &size) != ERROR_SUCCESS) {
      return false;
    }
    // One extra zeroed element, so an odd byte count still fits. A value that grows between the
    // two calls makes the second one fail, which reads as not enabled.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, kReadFlags, &type, data.data(), &size) !=
        ERROR_SUCCESS) {
      return false;
    }
    // Up to the first NUL of what was returned.
    std::wstring_view text(data.data(), std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
    if (const auto nul = text.find(L'\0'); nul != std::wstring_view::npos) text = text.substr(0, nul);
    return text == *command;
  }

  AutostartStatus enable(const std::filesystem::path& program) override {
    const std::optional<std::wstring> command = command_for(program);
    if (!command) return std::unexpected(AutostartFailure{AutostartFailure::Kind::Unrepresentable, {}, 0, {}});
    // REG_SZ data is counted in bytes with its terminating NUL: C:\z.exe gives 18 characters with
    // quotes and switch, so 19 * 2 = 38 bytes.
    const auto bytes = static_cast<DWORD>((command->size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, command->c_str(), bytes);
    if (status != ERROR_SUCCESS) return std::unexpected(registry_failure("RegSetKeyValueW", status));
    return {};
  }

  AutostartStatus disable() override {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      return std::unexpected(registry_failure("RegDeleteKeyValueW", status));
    }
    return {};
  }
};

}  // namespace

Autostart& system_autostart() {
  static RegistryAutostart autostart;
  return autostart;
}

}  // namespace zuna::desktop
