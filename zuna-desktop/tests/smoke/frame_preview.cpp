// The main window with an operator already signed in, so that screenshots
// show the side panel as well: a fresh vault is created in the data folder
// and its "yönetici" is signed in, as the lock screen would. The theme and
// the text scale come from `ayar.json` as at every start.
// Usage: zarvel_frame_preview [--sahne=<scene>]   (HOME or APPDATA names the
// data folder); the scenes of the entries page are in entries_scenes.hpp.
#include <cstdio>
#include <memory>

#include "app/app.hpp"
#include "entries_scenes.hpp"
#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "platform/platform.hpp"
#include "shell/main_window.hpp"

namespace zuna::desktop {
namespace {

std::unique_ptr<App> signed_in_app(Clipboard& clipboard, const std::vector<std::string>& arguments) {
  AppServices services;
  services.clipboard = &clipboard;
  auto app = std::make_unique<App>(app_new(arguments, std::move(services)));
  VaultFileStore store(system_file_system(), app->vault_path);
  auto vault = create_vault("Ayşe Yılmaz", "önizleme-parolası", {}, {}, store);
  if (!vault) {
    std::fprintf(stderr, "no vault: %s\n", vault.error().message().c_str());
    return app;
  }
  app->vault = std::move(*vault);
  app->vault_file_exists = true;
  app->role = Role::Admin;
  app->operator_name = "Ayşe Yılmaz";
  reload_entries(*app);
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--sahne=")) continue;
    if (!set_up_entries_scene(*app, std::string_view(argument).substr(8))) {
      std::fprintf(stderr, "no scene %s\n", argument.c_str());
    }
  }
  return app;
}

}  // namespace
}  // namespace zuna::desktop

int main(int argc, char** argv) {
  using namespace zuna::desktop;
  const std::vector<std::string> arguments = platform::program_arguments(argc, argv);
  auto ran = run_main_window([&](Clipboard& clipboard) { return signed_in_app(clipboard, arguments); });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    return 1;
  }
  return 0;
}
