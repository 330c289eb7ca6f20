#pragma once
// The App's services as the running program has them: this system's files,
// clock, dialogs, start-up entry, browser registration and file manager,
// the data folder from the environment and the real browser bridge. What
// comes with the main window (its clipboard, its commands, the text-edit
// hook) and the tray the window adds itself.

#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"

namespace zuna::desktop {

AppServices system_services();

// The App built on `services`. When it cannot be (the bridge's thread did
// not start), "Error: " and the reason go to standard error and the
// program ends with status 1.
std::unique_ptr<App> app_or_exit(const std::vector<std::string>& arguments, AppServices services);

}  // namespace zuna::desktop
