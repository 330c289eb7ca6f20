/*
 * Converts between UTF-8 and UTF-16 and tests and trims Unicode text, with a single strict decoder
 * behind the UTF-8 readers. decode_step classifies the bytes at one position. decode_utf8 turns
 * its failures into 0, while for_each_scalar turns them into U+FFFD and moves past the bad bytes,
 * so the lossy conversions run to the end of the text. The UTF-16 readers share from_utf16, which
 * writes through append_utf8 and encode_utf8. The functions keep no state between calls.
 */
#include "zuna/text.hpp"

#include <cstring>

namespace zuna {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence starting at `i`, with its value in
// `out`; or, with `valid` false, the length of the maximal ill-formed
// subpart there (at least 1).
std::size_t decode_step(std::string_view s, std::size_t i, char32_t& out, bool& valid) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  // Reads without a bounds check, so `i` must be below s.size(); the loops here test that before
  // they call.
  const std::uint8_t b0 = byte(i);
  valid = false;
  if (b0 < 0x80) {
    out = b0;
    valid = true;
    return 1;
  }
  std::size_t need;
  // The second byte's range excludes overlong forms, surrogates and values
  // beyond U+10FFFF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    out = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    out = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    out = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // A continuation byte with no lead, C0, C1 and F5 to FF can start no sequence, so each is an
    // ill-formed subpart of its own.
    return 1;
  }
  std::size_t k = 1;
  for (; k <= need; ++k) {
    if (i + k >= s.size()) return k;
    const std::uint8_t b = byte(i + k);
    // The offending byte is left out of the length because it may start the next sequence: E2 82
    // 41 gives 2 here, and 41 is then read as "A".
    if (b < lo || b > hi) return k;
    // Only the second byte has a narrowed range; later ones take the full 80 to BF.
    lo = 0x80;
    hi = 0xBF;
    out = (out << 6) | (b & 0x3F);
  }
  valid = true;
  return k;
}

// Calls `visit(c, raw)` for each scalar value with its bytes; an ill-formed
// subsequence comes as U+FFFD.
template <typename Visit>
void for_each_scalar(std::string_view text, Visit&& visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c;
    bool valid;
    const std::size_t n = decode_step(text, i, c, valid);
    visit(valid ? c : kReplacement, text.substr(i, n));
    i += n;
  }
}

// Start of the last sequence ending right before `end`.
std::size_t last_sequence_start(std::string_view text, std::size_t end) noexcept {
  // Needs `end` above 0. Steps back over at most three continuation bytes, as a sequence has four
  // bytes at most; the result may still be ill-formed, which the caller checks.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

bool is_high_surrogate(char16_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

template <bool kGeneralized>
std::string from_utf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      // In the generalized form a lone D800 becomes ED A0 80, which decode_step rejects, so that
      // output need not pass is_valid_utf8.
      append_utf8(out, kGeneralized ? static_cast<char32_t>(u) : kReplacement);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

}  // namespace

std::size_t decode_utf8(std::string_view text, std::size_t pos, std::uint32_t& cp) noexcept {
  char32_t value;
  bool valid;
  const std::size_t n = decode_step(text, pos, value, valid);
  // `cp` stays untouched on failure.
  if (!valid) return 0;
  cp = value;
  return n;
}

std::size_t encode_utf8(char32_t cp, char* out) noexcept {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  // Surrogates are not refused here; from_utf16<true> relies on that for its three-byte form.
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

void append_utf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, encode_utf8(c, bytes));
}

bool is_valid_utf8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain ASCII eight bytes at a time: imported lists are mostly ASCII.
    while (i + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      // A set top bit in any of the eight bytes means non-ASCII, whatever the byte order;
      // decode_step then goes on from `i`.
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    // When the blocks end exactly at the end of the text, decode_step would read past it.
    if (i >= text.size()) break;
    char32_t c;
    bool valid;
    i += decode_step(text, i, c, valid);
    if (!valid) return false;
  }
  return true;
}

bool is_unicode_white_space(char32_t cp) noexcept {
  if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
  if (cp < 0x85) return false;
  return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) noexcept {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, begin, cp);
    if (n == 0 || !is_unicode_white_space(cp)) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = last_sequence_start(text, end);
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, start, cp);
    // The sequence must reach `end` exactly. In "a" 20 80 the step back from the stray 80 lands on
    // the space, whose length is 1, not 2, so nothing is cut.
    if (n == 0 || start + n != end || !is_unicode_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::size_t count_scalar_values(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, pos, cp);
    // Counts a truncated E2 82 as two, where utf8_lossy writes one U+FFFD.
    pos += n == 0 ? 1 : n;
    ++count;
  }
  return count;
}

std::string utf8_lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view raw) {
    // A genuine U+FFFD in the input also lands here and comes out as the same three bytes.
    if (c == kReplacement) {
      append_utf8(out, c);
    } else {
      out.append(raw);
    }
  });
  return out;
}

std::string one_line_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view raw) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
      out += ' ';
    } else if (c == kReplacement) {
      append_utf8(out, c);
    } else {
      out.append(raw);
    }
  });
  return out;
}

std::string utf16_to_utf8_lossy(std::u16string_view text) { return from_utf16<false>(text); }

std::string utf16_to_generalized_utf8(std::u16string_view text) { return from_utf16<true>(text); }

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: four bytes give two units, and shorter or ill-formed sequences give one.
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view) {
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: the top bits 0x3D give D83D, the low ten 0x200 give DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  });
  return out;
}

}  // namespace zuna
