/*
 * Wires the App to this system's services and builds it from the program's arguments, ending the
 * program when that fails.
 */
#include "shell/system_services.hpp"

#include <cstdio>
#include <cstdlib>

#include "files/data_folder.hpp"
#include "platform/process.hpp"

namespace zuna::desktop {

AppServices system_services() {
  AppServices services;
  services.files = &system_file_system();
  services.clock = &system_clock();
  // Stores the function, not its result, so the folder is looked up when the App calls it.
  services.data_folder = &data_folder;
  services.file_dialog = &system_file_dialog();
  services.start_bridge = [](FileSystem& files, const std::filesystem::path& folder) {
    return bridge::start_bridge(files, folder);
  };
  services.autostart = &system_autostart();
  services.program_path = &current_executable;
  services.native_messaging_hosts = &system_native_messaging_hosts();
  services.folder_opener = &system_folder_opener();
  return services;
}

std::unique_ptr<App> app_or_exit(const std::vector<std::string>& arguments, AppServices services) {
  auto app = app_new(arguments, std::move(services));
  if (!app) {
    std::fprintf(stderr, "Error: %s\n", app.error().c_str());
    // Does not return, so callers never get a null pointer; destructors of objects still on the
    // stack do not run.
    std::exit(1);
  }
  return std::make_unique<App>(std::move(*app));
}

}  // namespace zuna::desktop
