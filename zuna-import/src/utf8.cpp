#include "utf8.hpp"

namespace zuna::utf8 {

std::string display_text(std::string_view bytes, std::size_t max_chars) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (chars == max_chars) {
      out += "\xE2\x80\xA6";
      break;
    }
    std::uint32_t cp = 0xFFFD;
    std::size_t len = decode_utf8(bytes, i, cp);
    if (len == 0) {
      // One replacement for the lead byte and the continuation bytes that
      // could still have belonged to it.
      len = 1;
      while (i + len < bytes.size() && len < 4 && (p[i + len] & 0xC0) == 0x80 && p[i] >= 0xC0) ++len;
      cp = 0xFFFD;
    }
    i += len;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
    char buf[4];
    out.append(buf, encode(cp, buf));
    ++chars;
  }
  return out;
}

}  // namespace zuna::utf8
