#pragma once
// Showing a folder in the system's file manager.

#include <filesystem>

#include "platform/io_error.hpp"

namespace zuna::desktop {

class FolderOpener {
 public:
  virtual ~FolderOpener() = default;
  // Starts the file manager on the folder and does not wait for it. Windows:
  // explorer from the Windows folder; Linux: xdg-open. The error is why it
  // could not be started.
  virtual IoStatus open_folder(const std::filesystem::path& folder) = 0;
};

FolderOpener& system_folder_opener();

}  // namespace zuna::desktop
