#pragma once
// The extension's set-up with test services: the program in a folder of
// its own with the relay beside it, and the fixture's browser registration
// and file manager.

#include <algorithm>
#include <string>
#include <vector>

#include "app/extension_actions.hpp"
#include "support/app_fixture.hpp"

namespace zuna::desktop::testing {

// A signed-in "yönetici" whose program lies in `program_folder` with the
// relay `zuna-bridge.exe` beside it.
struct ExtensionSetUp : SignedIn {
  std::filesystem::path program_folder = home / "Program Dosyaları" / "Zarvel";
  std::filesystem::path relay = program_folder / "zuna-bridge.exe";

  void SetUp() override {
    SignedIn::SetUp();
    app.info_text.clear();
    std::filesystem::create_directories(program_folder);
    write_bytes(relay, "relay");
    app.services.program_path = [this] { return program_folder / "zarvel.exe"; };
  }

  std::filesystem::path extension_file(std::string_view relative_name) const {
    return data / "extension" / std::filesystem::path(std::string(relative_name));
  }
  std::size_t audit_events(std::string_view action) const {
    return static_cast<std::size_t>(
        std::count_if(app.audit_log.begin(), app.audit_log.end(), [&](const AuditEvent& e) { return e.action == action; }));
  }
};

}  // namespace zuna::desktop::testing
