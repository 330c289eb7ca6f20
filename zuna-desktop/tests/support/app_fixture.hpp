#pragma once
// Apps for the shell's tests: one built on an empty data folder with test
// services, and one signed in as the vault's "yönetici".

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app.hpp"
#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "support/fake_autostart.hpp"
#include "support/fake_services.hpp"
#include "support/test_support.hpp"
#include "zuna/entries.hpp"

namespace zuna::desktop::testing {

struct Capture final : PersistCallback {
  std::optional<VaultFileV2> file;
  Status persist(const VaultFileV2& f) override {
    file = f;
    return {};
  }
};

// One vault for "Ayşe" with one entry, unlocked as created; the key
// derivation is slow, so it is made once.
inline const Vault& unlocked_vault() {
  static const Vault vault = [] {
    Capture capture;
    VaultMeta meta;
    meta.public_entries.push_back(new_public_entry("Örnek Ltd", "1234567890", "kullanici", ""));
    std::vector<SecretEntry> secrets{{meta.public_entries[0].id, SecretString("portal-şifresi")}};
    auto created = create_vault("Ayşe", "uzun-bir-parola", std::move(meta), std::move(secrets), capture);
    EXPECT_TRUE(created) << created.error().message();
    return std::move(*created);
  }();
  return vault;
}

// The bridge off, as when its listener cannot start: nothing arrives.
inline std::expected<bridge::BridgeStart, std::string> bridge_off(FileSystem&, const std::filesystem::path&) {
  return bridge::BridgeStart{};
}

// Every service the App has, none of them the machine's own: the files in
// a temporary folder, the rest in memory.
struct AppTest : ::testing::Test {
  TempFolder home;
  std::filesystem::path data = home / ".zarvel";
  SteppingClock clock;
  RecordingClipboard clipboard;
  FaultyFileSystem files;
  FakeFileDialog dialog;
  FakeAutostart autostart;
  RecordingHosts hosts;
  RecordingFolderOpener opener;
  int forgotten_edits = 0;  // calls of forget_text_edit_state

  AppServices services() {
    AppServices s;
    s.files = &files;
    s.clock = &clock;
    s.clipboard = &clipboard;
    s.file_dialog = &dialog;
    s.data_folder = [this] { return data; };
    s.forget_text_edit_state = [this] { ++forgotten_edits; };
    s.start_bridge = bridge_off;
    s.autostart = &autostart;
    s.program_path = [this] { return std::expected<std::filesystem::path, std::string>(home / "Zarvel" / "zarvel"); };
    s.native_messaging_hosts = &hosts;
    s.folder_opener = &opener;
    return s;
  }
  App make(const std::vector<std::string>& arguments = {"zarvel"}) { return make(services(), arguments); }
  // An App that cannot be built fails the test with the reason.
  static App make(AppServices s, const std::vector<std::string>& arguments = {"zarvel"}) {
    auto app = app_new(arguments, std::move(s));
    if (!app) throw std::runtime_error("app_new: " + app.error());
    return std::move(*app);
  }
  void write_vault() {
    std::filesystem::create_directories(data);
    ASSERT_TRUE(write_vault_file(system_file_system(), data / "zuna.json", unlocked_vault().file));
  }
};

// An App signed in as the vault's "yönetici", with something in every form
// field.
struct SignedIn : AppTest {
  App app = make();
  void SetUp() override {
    app.vault = unlocked_vault();
    app.vault->clock = &clock;
    app.vault->last_activity = clock.mono;
    app.role = Role::Admin;
    app.operator_name = "Ayşe";
    reload_entries(app);
    app.editor.emplace();
    app.for_each_form_secret([](SecretString& secret) { secret = SecretString("gizli-parola"); });
    app.editor->taxpayer_name = "Örnek";
    app.editor->editing = app.entries.at(0);
    app.lock_form.unlock_name = "Ayşe";
    app.entries_view.search_text = "örn";
    app.entries_view.selected_id = std::string(app.entries.at(0).id.view());
    app.pending_delete = "kayıt:x";
    app.info_text = "bilgi";
  }
};

}  // namespace zuna::desktop::testing
