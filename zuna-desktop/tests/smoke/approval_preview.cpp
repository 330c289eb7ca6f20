// The main window signed in with a browser fill request waiting, for the
// screenshots of the approval window: a fresh vault with three entries,
// its "yönetici" signed in, and a pick whose answer nobody reads; with
// "--uzun-ipucu" its hint is the longest the bridge passes on, with line
// breaks and a control character in it.
// Usage: zarvel_approval_preview [--uzun-ipucu]   (HOME or APPDATA names the data folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/app.hpp"
#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "platform/process.hpp"
#include "shell/main_window.hpp"
#include "shell/system_services.hpp"
#include "zuna/entries.hpp"

namespace zuna::desktop {
namespace {

bridge::ReplyReceiver unread_answer;

// 120 characters.
constexpr const char* kLongHint =
    "Örnek Gıda Ltd. Şti.\nKadıköy Vergi Dairesi\u2028Mükellef listesi 2026\tşube\x01 merkez ve Ankara, İzmir, Bursa "
    "ve Adana şubeleri.";

std::unique_ptr<App> approval_app(Clipboard& clipboard, const std::vector<std::string>& arguments) {
  AppServices services = system_services();
  services.clipboard = &clipboard;
  std::unique_ptr<App> app = app_or_exit(arguments, std::move(services));
  VaultMeta meta;
  std::vector<SecretEntry> secrets;
  for (const auto& [name, vkn] : {std::pair{"Örnek Gıda Ltd. Şti.", "1234567890"},
                                  std::pair{"Örnekçi Tekstil A.Ş.", "2345678901"},
                                  std::pair{"Yıldız Örnek İnşaat", "3456789012"}}) {
    meta.public_entries.push_back(new_public_entry(name, vkn, "portal", ""));
    secrets.push_back({meta.public_entries.back().id, SecretString("önizleme")});
  }
  VaultFileStore store(system_file_system(), app->vault_path);
  auto vault = create_vault("Ayşe Yılmaz", "önizleme-parolası", std::move(meta), std::move(secrets), store);
  if (!vault) {
    std::fprintf(stderr, "no vault: %s\n", vault.error().message().c_str());
    return app;
  }
  app->vault = std::move(*vault);
  app->vault_file_exists = true;
  app->role = Role::Admin;
  app->operator_name = "Ayşe Yılmaz";
  reload_entries(*app);
  auto [reply, answer] = bridge::make_reply_channel();
  unread_answer = std::move(answer);
  // As a real request waits: the countdown starts at 59.
  const bool long_hint = std::ranges::find(arguments, std::string_view("--uzun-ipucu")) != arguments.end();
  app->intake.pending_approval = PendingApproval{std::move(reply), long_hint ? kLongHint : "örnek", "",
                                          app->services.clock->monotonic() + kApprovalTimeLimit};
  return app;
}

}  // namespace
}  // namespace zuna::desktop

int main(int argc, char** argv) {
  using namespace zuna::desktop;
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  auto ran = run_main_window([&](Clipboard& clipboard) { return approval_app(clipboard, arguments); });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    return 1;
  }
  return 0;
}
