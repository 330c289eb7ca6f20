#pragma once
// The extension's set-up with test services: the program in a folder of
// its own with the relay beside it, a browser registration that records
// and can refuse, a file manager that records and can fail.

#include <algorithm>
#include <string>
#include <vector>

#include "app/extension_actions.hpp"
#include "support/app_fixture.hpp"

namespace zuna::desktop::testing {

struct RecordingHosts final : NativeMessagingHosts {
  std::vector<std::filesystem::path> copies;
  std::vector<std::pair<std::string, std::filesystem::path>> registered;
  bool refuse = false;

  std::vector<std::filesystem::path> manifest_copies(std::string_view) override { return copies; }
  IoStatus register_manifest(std::string_view host_name, const std::filesystem::path& manifest) override {
    if (refuse) return std::unexpected(IoError{IoErrorKind::PermissionDenied, 5, "Access is denied. (os error 5)"});
    registered.emplace_back(host_name, manifest);
    return {};
  }
};

struct RecordingFolderOpener final : FolderOpener {
  std::vector<std::filesystem::path> opened;
  std::optional<IoError> error;
  IoStatus open_folder(const std::filesystem::path& folder) override {
    if (error) return std::unexpected(*error);
    opened.push_back(folder);
    return {};
  }
};

// A signed-in "yönetici" whose program lies in `program_folder` with the
// relay `zuna-bridge.exe` beside it.
struct ExtensionSetUp : SignedIn {
  std::filesystem::path program_folder = home / "Program Dosyaları" / "Zarvel";
  std::filesystem::path relay = program_folder / "zuna-bridge.exe";
  RecordingHosts hosts;
  RecordingFolderOpener opener;

  void SetUp() override {
    SignedIn::SetUp();
    app.info_text.clear();
    std::filesystem::create_directories(program_folder);
    write_bytes(relay, "relay");
    app.services.program_path = [this] { return program_folder / "zarvel.exe"; };
    app.services.native_messaging_hosts = &hosts;
    app.services.folder_opener = &opener;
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
