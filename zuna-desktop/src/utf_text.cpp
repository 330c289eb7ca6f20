/*
 * Converts text between UTF-8 and UTF-16, one scalar value at a time. All reading of UTF-8 goes
 * through one strict decoder, which either yields a scalar value or says how many bytes to skip;
 * validation stops at its first refusal, while the conversions put U+FFFD there and go on. The
 * UTF-16 side pairs surrogates itself and shares one encoder for the lossy and the generalised
 * form.
 */
#include "utf_text.hpp"

#include <cstdint>

namespace zuna::desktop {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence starting at `i`, or of the maximal
// ill-formed subpart (at least 1) with `valid` false.
std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& out, bool& valid) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  // `i` must lie inside the text; the callers loop only while it does.
  const std::uint8_t b0 = byte(i);
  valid = false;
  if (b0 < 0x80) {
    out = b0;
    valid = true;
    return 1;
  }
  std::size_t need;
  // Only the second byte's range depends on the lead byte: 0xE0 and 0xF0 raise the lower bound
  // against overlong forms, 0xED stops before the surrogates, and 0xF4 stops at U+10FFFF.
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
    // The byte that breaks the sequence is not counted, so it is decoded afresh: E2 82 41 gives 2
    // and then the letter A.
    if (i + k >= s.size()) return k;
    const std::uint8_t b = byte(i + k);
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
    const std::size_t n = decode_utf8(text, i, c, valid);
    visit(valid ? c : kReplacement, text.substr(i, n));
    i += n;
  }
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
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

bool is_high_surrogate(char16_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

template <bool kGeneralized>
std::string from_utf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      // For D83D DE00, 0x3D << 10 is 0xF400; adding 0x10000 and 0x200 makes U+1F600.
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      // A lone D800 kept this way is ED A0 80, which the decoder above refuses, so generalised
      // output need not pass `is_valid_utf8`.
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
    i += decode_utf8(text, i, c, valid);
    if (!valid) return false;
  }
  return true;
}

std::string utf8_lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view raw) {
    // Both a genuine U+FFFD and a refused subsequence arrive here; the genuine one is written back
    // as the same three bytes.
    if (c == kReplacement) {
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
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c, std::string_view) {
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, the lower ten DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  });
  return out;
}

}  // namespace zuna::desktop
