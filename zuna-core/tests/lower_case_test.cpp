/*
 * Checks the lower-casing of UTF-8 text, code point by code point against a table and then on a
 * few handwritten strings. The table maps a code point to one or more others; one that has no line
 * in it must come back unchanged.
 */
#include "zuna/lower_case.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "zuna/text.hpp"

namespace zuna {
namespace {

std::string utf8_of(const std::u32string& scalars) {
  std::string out;
  for (char32_t c : scalars) append_utf8(out, c);
  return out;
}

// The mapping table of tests/data: code point, tab, its lower case.
std::map<char32_t, std::u32string> read_mappings() {
  std::ifstream in(std::string(ZUNA_TEST_DATA_DIR) + "/lower_case.tsv");
  std::map<char32_t, std::u32string> mappings;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string hex;
    fields >> hex;
    const auto from = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    // Lower case may be longer than one code point: the fields 0130 0069 0307 make U+0130 map to
    // the two scalars U+0069 U+0307.
    std::u32string to;
    while (fields >> hex) to.push_back(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
    mappings.emplace(from, to);
  }
  return mappings;
}

TEST(LowerCase, MapsEveryCodePointAsTheTableSays) {
  const auto mappings = read_mappings();
  // An unreadable file yields an empty map, which would demand that nothing ever changes; this
  // stops with a clearer failure.
  ASSERT_GT(mappings.size(), 1400u);
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates have no valid UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const auto it = mappings.find(c);
    const std::u32string expected = it == mappings.end() ? std::u32string(1, c) : it->second;
    ASSERT_EQ(to_lower_case(utf8_of(std::u32string(1, c))), utf8_of(expected)) << std::hex << "U+" << std::uint32_t(c);
  }
}

TEST(LowerCase, IgnoresTheTurkishRulesAndKeepsMalformedBytes) {
  // Some literals are split after \xFF because a hex escape takes in each hex digit that follows,
  // and B is one.
  const struct {
    std::string_view text;
    std::string_view lower;
  } cases[] = {
      {"ANKARA Ltd", "ankara ltd"},
      // Capital I is i, not dotless ı; İ is i with a combining dot above.
      {"IĞDIR", "iğdir"},
      {"İZMİR", "i\xCC\x87zmi\xCC\x87r"},
      {"ŞÇÖÜ ı", "şçöü ı"},
      {"a\xFF" "B\xC3", "a\xFF" "b\xC3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(to_lower_case(c.text), c.lower) << c.text;
  std::string buffer = "önce ";
  append_lower_case(buffer, "SONRA");
  EXPECT_EQ(buffer, "önce sonra");
}

}  // namespace
}  // namespace zuna
