// The main window with an operator already signed in, so that screenshots
// show the side panel as well: a fresh vault is created in the data folder
// and its "yönetici" is signed in, as the lock screen would. The theme and
// the text scale come from `ayar.json` as at every start.
// Usage: zarvel_frame_preview   (HOME or APPDATA names the data folder)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>

#include "app/app.hpp"
#include "app/backup_actions.hpp"
#include "app/import_actions.hpp"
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
  return app;
}

// ---- Scenes of the backup section and the import preview ("--sahne yedek",
// "--sahne ice-aktar"): the state an operator reaches by hand.

std::string_view scene_of(const std::vector<std::string>& arguments) {
  auto it = std::ranges::find(arguments, std::string_view("--sahne"));
  return it != arguments.end() && it + 1 != arguments.end() ? std::string_view(*(it + 1)) : std::string_view();
}

void set_scene(App& app, std::string_view scene) {
  const std::filesystem::path folder = app.data_folder();
  if (scene == "yedek") {
    app.page = Page::Settings;
    const std::filesystem::path copies = folder / "kopyalar";
    std::filesystem::create_directories(copies);
    set_backup_folder(app, copies);
    copy_vault_now(app);
  } else if (scene == "ice-aktar") {
    const std::filesystem::path list = folder / "mükellef listesi.csv";
    std::ofstream(list, std::ios::binary) << "Firma;Vergi No;Kullanıcı;Parola;Telefon;E-posta\n"
                                          << "Yıldız Gıda Ltd. Şti.;123456789;yildiz01;Xk9!mP2q;0212;a@b\n"
                                          << "Çağlar İnşaat A.Ş.;9876543210;caglar;Gt7?hL4w;0216;c@d\n"
                                          << "Öztürk Tekstil;12345678901;ozturk;Qp3$zR8t;0232;e@f\n"
                                          << "Şahin Otomotiv;4567890123;sahin;Mn6&vB1x;0312;g@h\n";
    import_file(app, list);
  }
}

// ---- end of the scenes

}  // namespace
}  // namespace zuna::desktop

int main(int argc, char** argv) {
  using namespace zuna::desktop;
  const std::vector<std::string> arguments = platform::program_arguments(argc, argv);
  auto ran = run_main_window([&](Clipboard& clipboard) {
    auto app = signed_in_app(clipboard, arguments);
    set_scene(*app, scene_of(arguments));  // the scenes of the backup section and the import preview
    return app;
  });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    return 1;
  }
  return 0;
}
