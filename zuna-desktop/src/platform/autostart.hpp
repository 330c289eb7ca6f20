#pragma once
// Starting the program hidden in the tray when the user signs in. Windows:
// the value "Zarvel" under the current user's
// Software\Microsoft\Windows\CurrentVersion\Run. Elsewhere: the autostart
// entry `zarvel.desktop` in the user's XDG config folder. Either way the
// entry holds the program's path in double quotes followed by " --tepsi",
// built from the path's own system form.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace zuna::desktop {

struct AutostartFailure {
  enum class Kind : std::uint8_t {
    Unrepresentable,  // the path cannot be written into the entry as it is
    Registry,         // `operation` failed with the Windows error `code`
    File,             // the entry's file could not be written or removed: `text`
  };
  Kind kind = Kind::File;
  std::string operation;
  std::uint32_t code = 0;
  std::string text;
};

using AutostartStatus = std::expected<void, AutostartFailure>;

class Autostart {
 public:
  virtual ~Autostart() = default;
  // True exactly when the entry is there and starts `program` as `enable`
  // writes it; an entry that is missing, of another kind or unreadable is
  // false.
  virtual bool enabled_for(const std::filesystem::path& program) = 0;
  // Writes the entry for `program`, replacing what was there.
  virtual AutostartStatus enable(const std::filesystem::path& program) = 0;
  // An entry that is already missing counts as removed.
  virtual AutostartStatus disable() = 0;
};

Autostart& system_autostart();

}  // namespace zuna::desktop
