/*
 * Trims, counts, validates and converts text between UTF-8 and UTF-16. Two decoders do the work:
 * `decode_utf8` answers 0 for an ill-formed sequence and leaves the reaction to trimming and
 * counting, while `decode_maximal` also says how many bytes to skip, which validation and the
 * lossy conversions need. `append_utf8` is the one encoder, shared by both UTF-16 conversions and
 * the U+FFFD replacement.
 */
#include "zuna/text.hpp"

#include <cstdint>
#include <string>

namespace zuna {
namespace {

// Zero-width characters such as U+200B and U+FEFF are not in this set, so trimming leaves them in
// place.
bool is_white_space(std::uint32_t cp) noexcept {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

}  // namespace

// Needs `pos < text.size()`. A return of 0 means ill-formed, and `cp` may then hold a partial
// value. For E2 82 AC, `cp` goes 0x02, 0x82, 0x20AC and the result is 3.
std::size_t decode_utf8(std::string_view text, std::size_t pos, std::uint32_t& cp) noexcept {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::size_t n;
  std::uint32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to `n - 1` bytes past `pos` without a further bounds
  // check.
  if (pos + n > text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

namespace {

// Start of the last sequence ending right before `end`.
std::size_t last_sequence_start(std::string_view text, std::size_t end) noexcept {
  // Needs `end > 0`. The walk covers at most four bytes, the longest sequence, so the start it
  // returns may still be a stray continuation byte; the caller has to decode and check it.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

std::string_view trim_unicode_white_space(std::string_view text) noexcept {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, begin, cp);
    // Ill-formed bytes end the trimming and are kept.
    if (n == 0 || !is_white_space(cp)) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = last_sequence_start(text, end);
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, start, cp);
    // The decoded sequence must end exactly at `end`. In E2 80 80 80 the walk back reaches E2,
    // which decodes as the white space U+2000 but covers only three bytes, so the stray last byte
    // stops the trim.
    if (n == 0 || start + n != end || !is_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::size_t count_scalar_values(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, pos, cp);
    // An ill-formed byte counts as one and moves on by one, so the loop always ends: 61 FF C5 9F
    // counts as 3.
    pos += n == 0 ? 1 : n;
    ++count;
  }
  return count;
}

// UTF-16 and the replacement of ill-formed UTF-8.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // Surrogates are not refused here: 0xD800 becomes ED A0 80, which `from_utf16<true>` relies
    // on.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence starting at `i`, or of the maximal
// ill-formed subpart (at least 1) with `valid` false.
std::size_t decode_maximal(std::string_view s, std::size_t i, char32_t& out, bool& valid) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  valid = false;
  if (b0 < 0x80) {
    out = b0;
    valid = true;
    return 1;
  }
  std::size_t need;
  // These bounds apply to the second byte only; the loop widens them to 80..BF afterwards.
  // Narrowing them for E0 and F0 bars overlong forms, for ED surrogates, and for F4 values above
  // 0x10FFFF.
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
    return 1;
  }
  std::size_t k = 1;
  for (; k <= need; ++k) {
    if (i + k >= s.size()) return k;
    const std::uint8_t b = byte(i + k);
    // The offending byte is not consumed, so it starts the next sequence: E2 82 41 gives one
    // U+FFFD for two bytes, then "A".
    if (b < lo || b > hi) return k;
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
    const std::size_t n = decode_maximal(text, i, c, valid);
    visit(valid ? c : kReplacement, text.substr(i, n));
    i += n;
  }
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
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra `++i` then skips the
      // low half.
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      append_utf8(out, kGeneralized ? static_cast<char32_t>(u) : kReplacement);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

}  // namespace

bool is_valid_utf8(std::string_view text) noexcept {
  char32_t c;
  bool valid;
  for (std::size_t i = 0; i < text.size();) {
    i += decode_maximal(text, i, c, valid);
    if (!valid) return false;
  }
  return true;
}

std::string utf8_lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view raw) {
    // A genuine U+FFFD in the input also lands here and is encoded to the same three bytes it had,
    // so the two cases need no telling apart.
    if (c == kReplacement) {
      append_utf8(out, c);
    } else {
      out.append(raw);
    }
  });
  return out;
}

std::string utf16_to_utf8_lossy(std::u16string_view text) { return from_utf16<false>(text); }

// With a lone surrogate in the input the result fails `is_valid_utf8`.
std::string utf16_to_generalized_utf8(std::u16string_view text) { return from_utf16<true>(text); }

// Does not undo `utf16_to_generalized_utf8` for lone surrogates: ED A0 80 is ill-formed here and
// comes back as three U+FFFD.
std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view) {
    if (c >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose top bits 0x3D give D83D and
      // low ten bits 0x200 give DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  });
  return out;
}

}  // namespace zuna
