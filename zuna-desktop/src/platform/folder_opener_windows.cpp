/*
 * Opens a folder by starting explorer.exe, addressed by its full path in the Windows folder, and
 * returns as soon as the process is created.
 */
#include <windows.h>

#include <string>

#include "platform/command_line.hpp"
#include "platform/folder_opener.hpp"
#include "platform/io_error.hpp"

namespace zuna::desktop {
namespace {

class ExplorerFolderOpener final : public FolderOpener {
 public:
  // explorer from the Windows folder itself, never one found on a search
  // path, and no shell in between.
  IoStatus open_folder(const std::filesystem::path& folder) override {
    wchar_t windows[MAX_PATH + 1];
    const UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n == 0) return std::unexpected(last_io_error());
    // On success n is the length without the terminator, at most MAX_PATH here; a larger n is the
    // buffer size that would have been needed, and the buffer holds no path.
    if (n > MAX_PATH) return std::unexpected(io_error_from_code(ERROR_BUFFER_OVERFLOW));
    const std::wstring program = std::wstring(windows, n) + L"\\explorer.exe";
    // The program is repeated as the first argument by convention. The string must be writable,
    // because CreateProcessW may modify the command line in place.
    std::wstring command = quoted_command_line_argument(program) + L" " + quoted_command_line_argument(folder.native());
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
