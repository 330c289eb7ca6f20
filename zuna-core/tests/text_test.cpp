#include <gtest/gtest.h>

#include <string>

#include "zuna/text.hpp"

namespace zuna {
namespace {

TEST(Utf8, DecodesWellFormedSequencesAndReplacesEachMaximalIllFormedPart) {
  // Literals such as "a\xff" "b" are split because a hex escape would otherwise take the following
  // b as another digit.
  const struct {
    std::string bytes;
    bool valid;
    std::string lossy;
  } cases[] = {
      {"Ayşe — …", true, "Ayşe — …"},
      {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"a\xff" "b", false, "a\xEF\xBF\xBD" "b"},
      // Overlong, a truncated sequence (one maximal part), a surrogate's
      // three bytes (three parts), beyond U+10FFFF.
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE2\x82", false, "\xEF\xBF\xBD"},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // The fast path over plain ASCII stops at the first byte that is not.
      {"abcdefgh\xE2\x82" "abcdefgh", false, "abcdefgh\xEF\xBF\xBD" "abcdefgh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
  }
  // Covers each encoded length from one to four bytes, ending at the largest code point.
  for (char32_t cp : {U'\u0041', U'\u015F', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    char bytes[4];
    const std::size_t n = encode_utf8(cp, bytes);
    std::uint32_t decoded = 0;
    EXPECT_EQ(decode_utf8(std::string_view(bytes, n), 0, decoded), n);
    EXPECT_EQ(decoded, static_cast<std::uint32_t>(cp));
  }
}

TEST(Utf8, TrimsEveryWhiteSpaceCharacterAndNoOther) {
  for (std::uint32_t cp : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                      0x2029, 0x202F, 0x205F, 0x3000}) {
    char bytes[4];
    const std::string space(bytes, encode_utf8(cp, bytes));
    EXPECT_TRUE(is_unicode_white_space(cp)) << cp;
    EXPECT_EQ(trim_unicode_white_space(space + "Ayşe" + space + space), "Ayşe") << cp;
  }
  // Mostly direct neighbours of accepted values, such as 0x08 and 0x0E around 0x09 to 0x0D, and
  // 0x200B after 0x200A.
  for (std::uint32_t cp : {0x08, 0x0E, 0x1F, 0x84, 0x200B, 0x180E, 0xFEFF}) {
    EXPECT_FALSE(is_unicode_white_space(cp)) << cp;
  }
  // Ill-formed bytes at an end stay; each counts as one value.
  EXPECT_EQ(trim_unicode_white_space(" \xff "), "\xff");
  EXPECT_EQ(count_scalar_values("ş\xff😀"), 3u);
}

TEST(Utf8, OneLineTextHasASpaceForEveryControlCharacterAndSeparator) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"", ""},
      {"Örnek Gıda Ltd. Şti.", "Örnek Gıda Ltd. Şti."},
      {"a\nb", "a b"},
      {"a\r\nb", "a  b"},
      {"\ta\v\fb\x1b", " a  b "},
      {"a\0b"sv, "a b"},
      {"a\x1f\x20\x7e\x7f", "a  ~ "},
      // C1 from U+0080 to U+009F, next line (U+0085) among them; the
      // no-break space after them is no control.
      {"a\u0080b\u0085c\u009fd\u00a0e", "a b c d\u00a0e"},
      {"satır\u2028ayraç\u2029paragraf", "satır ayraç paragraf"},
      // Other format characters stay.
      {"a\u200bb\ufeff", "a\u200bb\ufeff"},
      {"a\xff" "b\xc3", "a\ufffdb\ufffd"},
  };
  for (const auto& c : cases) EXPECT_EQ(one_line_text(c.text), c.shown) << c.text;
}

TEST(Utf16, PairsSurrogatesAndKeepsOrReplacesTheUnpaired) {
  const std::u16string lone = {u'x', 0xD800, u'y'};
  EXPECT_EQ(utf16_to_utf8_lossy(lone), "x\xEF\xBF\xBDy");
  // The generalized form keeps 0xD800 as ED A0 80, the same bytes that is_valid_utf8 refuses
  // above.
  EXPECT_EQ(utf16_to_generalized_utf8(lone), "x\xED\xA0\x80y");
  // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
  // give 0xDE00.
  EXPECT_EQ(utf8_to_utf16("ş😀"), (std::u16string{0x015F, 0xD83D, 0xDE00}));
  EXPECT_EQ(utf8_to_utf16("a\xff"), (std::u16string{u'a', 0xFFFD}));
  EXPECT_EQ(utf16_to_utf8_lossy(utf8_to_utf16("Ayşe — 😀")), "Ayşe — 😀");
}

}  // namespace
}  // namespace zuna
