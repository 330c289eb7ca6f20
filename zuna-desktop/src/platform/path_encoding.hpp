#pragma once
// How the system's own form of a path maps to text.

#include <filesystem>
#include <string>
#include <string_view>

namespace zuna::desktop {

// Linux: the path's bytes. Windows: its UTF-16 form in generalised UTF-8.
std::string path_identity_bytes(const std::filesystem::path& path);

// UTF-8 with U+FFFD in place of what cannot be shown.
std::string path_display_text(const std::filesystem::path& path);

std::filesystem::path path_from_utf8(std::string_view text);

// Whether two paths are written alike as the system compares file names:
// Linux byte for byte, Windows ignoring case.
bool same_path_text(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zuna::desktop
