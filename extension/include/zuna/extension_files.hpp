#pragma once
// The browser extension's files, carried inside the program and written
// byte for byte into the extension folder.

#include <span>
#include <string_view>

namespace zuna::extension {

struct ExtensionFile {
  // Relative to the extension folder, with '/' between folders.
  std::string_view relative_name;
  std::string_view bytes;
};

// The nine files in the order they are written: the manifest, the scripts,
// the popup page, then the icons.
std::span<const ExtensionFile> extension_files() noexcept;

// The tax portal's https origin that the extension works on, and its host
// alone, as the build set them.
std::string_view portal_origin() noexcept;
std::string_view portal_host() noexcept;

}  // namespace zuna::extension
