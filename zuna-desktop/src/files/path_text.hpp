#pragma once
// Paths as text: the exact bytes that name a folder, and the form shown to
// the operator.

#include <filesystem>
#include <string>
#include <string_view>

namespace zuna::desktop {

// Linux: the path's bytes. Windows: its UTF-16 form in generalised UTF-8.
std::string path_identity_bytes(const std::filesystem::path& path);

// UTF-8 with U+FFFD in place of what cannot be shown.
std::string path_display_text(const std::filesystem::path& path);

// The last component, shown the same way.
std::string file_name_display_text(const std::filesystem::path& path);

std::filesystem::path path_from_utf8(std::string_view text);

// The path with its last extension replaced, as "zuna.json" with
// "json.bak" gives "zuna.json.bak".
std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension);

}  // namespace zuna::desktop
