// The main window in a chosen state, for the screenshots of
// scripts/gui-screenshots. The theme and the text scale come from
// `ayar.json` as at every start.
//   oturum        a fresh vault, its "yönetici" signed in (the side panel)
//   acilis        a vault file, nobody signed in (the unlock form)
//   kurtarma      only the previous vault file (the recovery block)
//   ilk-kullanim  no vault file at all (the first-use form)
//   kayitlar, duzenleyici, bos
//                 signed in on the entries page in one of its scenes
//                 (entries_scenes.hpp)
//   yedek         signed in, the backup section with a folder and a copy
//   ice-aktar     signed in, an import with warnings waiting
//   uzun-bildirim signed in, no entries, long notices on both lines of the
//                 status line
// Usage: zarvel_frame_preview [STATE] [--sahne=<scene>]   (HOME or APPDATA
// names the data folder); a scene sets up a page of the signed-in state:
// those of the entries page are in entries_scenes.hpp, those of the
// operators, audit and settings pages in admin_scenes.hpp.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>

#include "app/app.hpp"
#include "app/session_actions.hpp"
#include "admin_scenes.hpp"
#include "app/backup_actions.hpp"
#include "app/import_actions.hpp"
#include "entries_scenes.hpp"
#include "files/data_folder.hpp"
#include "files/path_text.hpp"
#include "files/vault_file_store.hpp"
#include "platform/process.hpp"
#include "shell/main_window.hpp"
#include "shell/system_services.hpp"

namespace zuna::desktop {
namespace {

constexpr const char* kAdmin = "Ayşe Yılmaz";

// A vault of its own in the data folder, written under `file_name`.
std::optional<Vault> write_preview_vault(std::string_view file_name) {
  const std::filesystem::path folder = data_folder();
  (void)system_file_system().create_folders(folder);
  VaultFileStore store(system_file_system(), folder / file_name);
  auto vault = create_vault(kAdmin, "önizleme-parolası", {}, {}, store);
  if (!vault) {
    std::fprintf(stderr, "no vault: %s\n", vault.error().message().c_str());
    return std::nullopt;
  }
  return std::move(*vault);
}

// ---- The states of the backup section and the import preview: what an
// operator reaches by hand after signing in.

bool is_backup_or_import_state(std::string_view state) {
  return state == "yedek" || state == "ice-aktar" || state == "uzun-bildirim";
}

void set_backup_or_import_state(App& app, std::string_view state) {
  const std::filesystem::path folder = app.data_folder();
  if (state == "yedek") {
    app.page = Page::Settings;
    const std::filesystem::path copies = folder / "kopyalar";
    std::filesystem::create_directories(copies);
    set_backup_folder(app, copies);
    copy_vault_now(app);
  } else if (state == "ice-aktar") {
    const std::filesystem::path list = folder / "mükellef listesi.csv";
    std::ofstream(list, std::ios::binary) << "Firma;Vergi No;Kullanıcı;Parola;Telefon;E-posta\n"
                                          << "Yıldız Gıda Ltd. Şti.;123456789;yildiz01;Xk9!mP2q;0212;a@b\n"
                                          << "Çağlar İnşaat A.Ş.;9876543210;caglar;Gt7?hL4w;0216;c@d\n"
                                          << "Öztürk Tekstil;12345678901;ozturk;Qp3$zR8t;0232;e@f\n"
                                          << "Şahin Otomotiv;4567890123;sahin;Mn6&vB1x;0312;g@h\n";
    import_file(app, list);
  } else if (state == "uzun-bildirim") {
    // As long as the notices with Windows paths in them.
    app.error_text =
        "İçe aktarma yarıda kaldı: 1 kayıt eklendi, kalanı eklenmedi. Sınır aşıldı (entries): izin verilen 1000, "
        "girilen 1001. Aynı dosyayı yeniden içe aktarabilirsiniz; eklenenler atlanır.";
    app.info_text =
        "Köprü kurulamadı: zuna-bridge.exe bulunamadı (C:\\Program Files\\Zarvel\\zuna-bridge.exe) — "
        "uygulamanın yanında olmalı.";
  }
}

// ---- end of the backup and import states

std::unique_ptr<App> preview_app(std::string_view state, Clipboard& clipboard,
                                 const std::vector<std::string>& arguments) {
  std::optional<Vault> vault;
  if (state == "acilis") {
    (void)write_preview_vault(kVaultFileName);
  } else if (state == "kurtarma") {
    (void)write_preview_vault(path_display_text(with_extension(kVaultFileName, "json.bak")));
  } else if (state == "oturum" || is_entries_scene(state) || is_backup_or_import_state(state)) {
    vault = write_preview_vault(kVaultFileName);
  }
  AppServices services = system_services();
  services.clipboard = &clipboard;
  std::unique_ptr<App> app = app_or_exit(arguments, std::move(services));
  if (vault) {
    app->vault = std::move(*vault);
    app->vault_file_exists = true;
    app->role = Role::Admin;
    app->operator_name = kAdmin;
    reload_entries(*app);
    set_backup_or_import_state(*app, state);
  }
  if (is_entries_scene(state) && !set_up_entries_scene(*app, state)) std::fprintf(stderr, "no entries scene\n");
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--sahne=")) continue;
    const std::string_view scene = std::string_view(argument).substr(8);
    const bool set_up = is_entries_scene(scene) ? set_up_entries_scene(*app, scene) : set_up_admin_scene(*app, scene);
    if (!set_up) {
      std::fprintf(stderr, "no scene %s\n", argument.c_str());
    }
  }
  return app;
}

}  // namespace
}  // namespace zuna::desktop

int main(int argc, char** argv) {
  using namespace zuna::desktop;
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  std::string_view state = "oturum";
  for (const std::string& argument : arguments) {
    if (&argument != &arguments.front() && !argument.starts_with("--")) state = argument;
  }
  auto ran = run_main_window([&](Clipboard& clipboard) { return preview_app(state, clipboard, arguments); });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    return 1;
  }
  return 0;
}
