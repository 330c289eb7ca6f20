#pragma once
// The system's file dialogs: choose a file to open, a name to save under, or
// a folder. Each one is modal and runs on the GUI thread until the operator
// answers; no frame is drawn meanwhile.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.hpp"

namespace zuna::desktop {

// Files of these extensions (without the dot) under one name.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

// Each gives back the chosen path, none when the operator cancelled, or the
// error that kept the dialog from showing.
class FileDialog {
 public:
  virtual ~FileDialog() = default;
  virtual IoResult<std::optional<std::filesystem::path>> open_file(std::span<const FileFilter> filters) = 0;
  virtual IoResult<std::optional<std::filesystem::path>> save_file(std::string_view default_name,
                                                                   std::span<const FileFilter> filters) = 0;
  virtual IoResult<std::optional<std::filesystem::path>> pick_folder() = 0;
};

// The system's dialogs, owned by the window active at the time.
FileDialog& system_file_dialog();

}  // namespace zuna::desktop
