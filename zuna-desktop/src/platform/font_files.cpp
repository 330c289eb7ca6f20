/*
 * Tries the candidates in order through FileSystem and returns the bytes of the first usable one.
 */
#include "platform/font_files.hpp"

namespace zuna::desktop {

std::optional<std::string> read_first_font(FileSystem& files, std::span<const std::filesystem::path> candidates) {
  constexpr std::uint64_t kLargestFontFile = 64u << 20;
  for (const std::filesystem::path& path : candidates) {
    auto bytes = files.read_regular_file(path, kLargestFontFile);
    // A file over 64 MiB arrives as 67108865 bytes at most, so the size test rejects it instead of
    // returning a truncated font.
    if (bytes && !bytes->empty() && bytes->size() <= kLargestFontFile) return std::move(*bytes);
  }
  return std::nullopt;
}

}  // namespace zuna::desktop
