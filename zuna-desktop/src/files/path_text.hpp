#pragma once
// Paths as text: the exact bytes that name a folder, and the form shown to
// the operator.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/path_encoding.hpp"

namespace zuna::desktop {

// The last component, shown with U+FFFD in place of what cannot be shown.
std::string file_name_display_text(const std::filesystem::path& path);

// The path with its last extension replaced, as "zuna.json" with
// "json.bak" gives "zuna.json.bak".
std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension);

}  // namespace zuna::desktop
