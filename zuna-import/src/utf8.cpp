#include "utf8.hpp"

#include <cstring>

namespace zuna::utf8 {
namespace {

// Length of the well-formed sequence at `p` (of `n` bytes left), 0 when the
// bytes there are ill-formed.
std::size_t sequence_length(const std::uint8_t* p, std::size_t n) noexcept {
  const std::uint8_t b0 = p[0];
  if (b0 < 0x80) return 1;
  auto cont = [&](std::size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (n < 2) return 0;
    const std::uint8_t b1 = p[1];
    // No overlong forms and no surrogates.
    if (b0 == 0xE0 && b1 < 0xA0) return 0;
    if (b0 == 0xED && b1 > 0x9F) return 0;
    return cont(1) && cont(2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (n < 2) return 0;
    const std::uint8_t b1 = p[1];
    if (b0 == 0xF0 && b1 < 0x90) return 0;
    if (b0 == 0xF4 && b1 > 0x8F) return 0;
    return cont(1) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

bool is_valid(std::span<const std::uint8_t> bytes) noexcept {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Plain ASCII eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = sequence_length(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

char32_t next(std::string_view text, std::size_t& pos) noexcept {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data()) + pos;
  const std::uint8_t b0 = p[0];
  if (b0 < 0x80) {
    pos += 1;
    return b0;
  }
  if (b0 < 0xE0) {
    pos += 2;
    return (char32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
  }
  if (b0 < 0xF0) {
    pos += 3;
    return (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  }
  pos += 4;
  return (char32_t(b0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
         (p[3] & 0x3F);
}

std::size_t encode(char32_t cp, char* out) noexcept {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

bool is_white_space(char32_t cp) noexcept {
  if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
  if (cp < 0x85) return false;
  return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

std::string_view trim_white_space(std::string_view text) noexcept {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t after = begin;
    if (!is_white_space(next(text, after))) break;
    begin = after;
  }
  // Scan forward, remembering where the last non-space character ended.
  std::size_t end = begin;
  std::size_t pos = begin;
  while (pos < text.size()) {
    const char32_t cp = next(text, pos);
    if (!is_white_space(cp)) end = pos;
  }
  return text.substr(begin, end - begin);
}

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
    std::size_t len = sequence_length(p + i, bytes.size() - i);
    char32_t cp = 0xFFFD;
    if (len == 0) {
      // One replacement for the lead byte and the continuation bytes that
      // could still have belonged to it.
      len = 1;
      while (i + len < bytes.size() && len < 4 && (p[i + len] & 0xC0) == 0x80 && p[i] >= 0xC0) ++len;
    } else {
      std::size_t at = i;
      cp = next(bytes, at);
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
