#pragma once
// Where the main window is: shown, or hidden with its icon in the tray,
// and whether the program is on its way out.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/window_commands.hpp"
#include "platform/tray.hpp"

namespace zuna::desktop {

struct WindowPresence {
  std::unique_ptr<TrayIcon> tray_icon;  // releasing it removes the icon
  bool tray_ready = false;              // the tray set-up has been attempted
  std::optional<std::uint32_t> tray_open_id;  // the menu item "Aç"
  std::optional<std::uint32_t> tray_quit_id;  // the menu item "Çık"
  // The outer position saved when hidden; present while hidden.
  std::optional<WindowPosition> hidden_pos;
  bool start_hidden = false;  // "--tepsi" was given
  bool quit_requested = false;
  bool quitting = false;  // the final close is under way; a close no longer hides
};

}  // namespace zuna::desktop
