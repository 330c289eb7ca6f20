#pragma once
// Linux: the file dialogs as a `zenity --file-selection` child, started
// from an argument vector (no shell), its answer read from a pipe. Tests
// name another program that answers the same way.

#include <memory>
#include <string>

#include "platform/file_dialog.hpp"

namespace zuna::desktop {

std::unique_ptr<FileDialog> zenity_file_dialog(std::string program);

}  // namespace zuna::desktop
