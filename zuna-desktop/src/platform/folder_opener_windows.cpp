#include <windows.h>

#include <string>
#include <string_view>

#include "platform/folder_opener.hpp"
#include "platform/io_error.hpp"

namespace zuna::desktop {
namespace {

// One argument as the program's command-line parser reads it back: in
// double quotes, with backslashes doubled only where a quote follows them.
std::wstring quoted_argument(std::wstring_view argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    out += c;
    backslashes = 0;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

class ExplorerFolderOpener final : public FolderOpener {
 public:
  // explorer from the Windows folder itself, never one found on a search
  // path, and no shell in between.
  IoStatus open_folder(const std::filesystem::path& folder) override {
    wchar_t windows[MAX_PATH + 1];
    const UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n == 0) return std::unexpected(last_io_error());
    if (n > MAX_PATH) return std::unexpected(io_error_from_code(ERROR_BUFFER_OVERFLOW));
    const std::wstring program = std::wstring(windows, n) + L"\\explorer.exe";
    std::wstring command = quoted_argument(program) + L" " + quoted_argument(folder.native());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
      return std::unexpected(last_io_error());
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return {};
  }
};

}  // namespace

FolderOpener& system_folder_opener() {
  static ExplorerFolderOpener opener;
  return opener;
}

}  // namespace zuna::desktop
