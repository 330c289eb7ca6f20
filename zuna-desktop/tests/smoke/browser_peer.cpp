// The real window as the browser test meets it: a vault with one entry,
// its "yönetici" signed in ("acik") or nobody ("kilitli"), the bridge
// running, and the extension's set-up done at start as its button does it,
// with the files of the tests' own portal origin. Where the approval
// window's "Doldur" and "Vazgeç" lie is written to `<data folder>/dugmeler.tsv`
// ("label <tab> x <tab> y", the centre in window pixels), so that the test
// can click them as a person would.
// Usage: zarvel_browser_peer acik|kilitli   (HOME names the data folder)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/extension_actions.hpp"
#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "platform/process.hpp"
#include "shell/main_window.hpp"
#include "shell/system_services.hpp"
#include "ui/test_hooks.hpp"
#include "zuna/entries.hpp"

namespace zuna::desktop {
namespace {

constexpr const char* kAdmin = "Ayşe Yılmaz";

// Writes the buttons' centres whenever they move.
class ButtonReporter final : public WidgetRecorder {
 public:
  explicit ButtonReporter(std::filesystem::path file) : file_(std::move(file)) {}
  void record(std::string_view label, const ImVec2& min, const ImVec2& max) override {
    if (label != "Doldur" && label != "Vazgeç") return;
    const std::string centre =
        std::to_string((min.x + max.x) / 2.0f) + "\t" + std::to_string((min.y + max.y) / 2.0f);
    std::string& known = centres_[std::string(label)];
    if (known == centre) return;
    known = centre;
    // Whole or not at all: the reader polls.
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      for (const auto& [name, at] : centres_) out << name << '\t' << at << '\n';
    }
    std::filesystem::rename(temporary, file_);
  }

 private:
  std::filesystem::path file_;
  std::map<std::string, std::string> centres_;
};

std::unique_ptr<ButtonReporter> reporter;

std::unique_ptr<App> peer_app(std::string_view state, Clipboard& clipboard,
                              const std::vector<std::string>& arguments) {
  AppServices services = system_services();
  services.clipboard = &clipboard;
  std::unique_ptr<App> app = app_or_exit(arguments, std::move(services));
  VaultMeta meta;
  meta.public_entries.push_back(new_public_entry("Örnek Gıda Ltd. Şti.", "1234567890", "ornek.gida", ""));
  std::vector<SecretEntry> secrets{{meta.public_entries[0].id, SecretString("Gİb-\"şifre\"\\42!")}};
  VaultFileStore store(system_file_system(), app->vault_path);
  auto vault = create_vault(kAdmin, "önizleme-parolası", std::move(meta), std::move(secrets), store);
  if (!vault) {
    std::fprintf(stderr, "no vault: %s\n", vault.error().message().c_str());
    std::exit(1);
  }
  app->vault_file_exists = true;
  if (state == "acik") {
    app->vault = std::move(*vault);
    app->role = Role::Admin;
    app->operator_name = kAdmin;
    reload_entries(*app);
  } else {
    load_vault_file(*app);
  }
  prepare_extension(*app);
  if (!app->error_text.empty()) {
    std::fprintf(stderr, "extension set-up: %s\n", app->error_text.c_str());
    std::exit(1);
  }
  reporter = std::make_unique<ButtonReporter>(app->data_folder() / "dugmeler.tsv");
  set_widget_recorder(reporter.get());
  return app;
}

}  // namespace
}  // namespace zuna::desktop

int main(int argc, char** argv) {
  using namespace zuna::desktop;
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  const std::string_view state = argc > 1 ? std::string_view(argv[1]) : std::string_view("acik");
  auto ran = run_main_window([&](Clipboard& clipboard) { return peer_app(state, clipboard, arguments); });
  set_widget_recorder(nullptr);
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    return 1;
  }
  return 0;
}
