#pragma once
// The App's services of the outside world as the tests hand them in: a
// browser registration that records and can refuse, a file manager that
// records and can fail.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/folder_opener.hpp"
#include "platform/native_messaging.hpp"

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

}  // namespace zuna::desktop::testing
