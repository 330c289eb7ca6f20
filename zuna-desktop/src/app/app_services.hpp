#pragma once
// What the App reaches the outside world through. Every member is empty
// until it is handed in: the shell hands in the system's own
// (`system_services`), a test its fakes, so that nothing a test forgets
// reaches the machine it runs on.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/clipboard.hpp"
#include "app/window_commands.hpp"
#include "bridge/bridge_start.hpp"
#include "platform/autostart.hpp"
#include "platform/file_dialog.hpp"
#include "platform/file_system.hpp"
#include "platform/folder_opener.hpp"
#include "platform/native_messaging.hpp"
#include "platform/tray.hpp"
#include "zuna/clock.hpp"

namespace zuna::desktop {

struct AppServices {
  FileSystem* files = nullptr;
  const Clock* clock = nullptr;
  // Recomputed at every use.
  std::function<std::filesystem::path()> data_folder;
  // The open, save and folder dialogs.
  FileDialog* file_dialog = nullptr;
  // The system clipboard; none when it could not be opened.
  Clipboard* clipboard = nullptr;
  // Lets go of the text field being edited and wipes the toolkit's copy of
  // its text; the window installs it, and without a toolkit it is empty.
  std::function<void()> forget_text_edit_state;
  // The main window and the tray; none without a window.
  WindowCommands* window = nullptr;
  Tray* tray = nullptr;
  // Starts the browser bridge in the data folder.
  std::function<std::expected<bridge::BridgeStart, std::string>(FileSystem&, const std::filesystem::path&)>
      start_bridge;
  // The entry that starts the program with the user's session, and the
  // program's own path that it names.
  Autostart* autostart = nullptr;
  std::function<std::expected<std::filesystem::path, std::string>()> program_path;
  // Where the browsers look for the extension's relay, which lies beside
  // the program, and the file manager.
  NativeMessagingHosts* native_messaging_hosts = nullptr;
  FolderOpener* folder_opener = nullptr;
};

// The first service the App cannot do without that is missing, by its
// member's name; none when all are there. The clipboard, the text-edit
// hook, the window and the tray may be missing: the App goes on without.
std::optional<std::string> missing_service(const AppServices& services);

}  // namespace zuna::desktop
