/*
 * Converts paths to and from text on a system where a path is plain bytes, so only the display
 * form alters anything, replacing invalid UTF-8.
 */
#include "platform/path_encoding.hpp"

#include "zuna/text.hpp"

namespace zuna::desktop {

std::string path_identity_bytes(const std::filesystem::path& path) { return path.native(); }

std::string path_display_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(std::string(text)); }

bool same_path_text(const std::filesystem::path& a, const std::filesystem::path& b) { return a.native() == b.native(); }

}  // namespace zuna::desktop
