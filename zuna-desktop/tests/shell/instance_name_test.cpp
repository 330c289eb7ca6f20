/*
 * Checks the instance name computed for a data folder against a table of known names. A row gives
 * its input either as UTF-8 text or as UTF-16 code units, and both kinds end in the same function
 * over bytes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "files/path_text.hpp"
#include "shell/instance_name.hpp"
#include "support/test_support.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

using std::filesystem::path;

// Reads hex numbers parted by spaces, one code unit each: "0041 d800" gives two units. Nothing is
// decoded, so an unpaired surrogate passes through unchanged.
std::u16string parse_code_units(std::string_view hex) {
  std::u16string units;
  std::istringstream in{std::string(hex)};
  std::string unit;
  while (in >> unit) units.push_back(static_cast<char16_t>(std::stoul(unit, nullptr, 16)));
  return units;
}

TEST(InstanceName, MatchesTheKnownNames) {
  int cases = 0;
  for (const auto& row : testing::read_data_table("instance_names.txt")) {
    ASSERT_EQ(row.size(), 3u);
    const std::string &kind = row[0], &input = row[1], &expected = row[2];
    SCOPED_TRACE(input);
    if (kind == "utf8") {
      EXPECT_EQ(instance_name_for_bytes(input), expected);
      EXPECT_EQ(instance_name(path_from_utf8(input)), expected);
    } else {
      const std::u16string units = parse_code_units(input);
      EXPECT_EQ(instance_name_for_bytes(utf16_to_generalized_utf8(units)), expected);
#ifdef _WIN32
      EXPECT_EQ(instance_name(path(std::wstring(units.begin(), units.end()))), expected);
#endif
    }
    ++cases;
  }
  // Without this count, an empty or shortened table would let the test pass.
  EXPECT_EQ(cases, 10);
}

}  // namespace
}  // namespace zuna::desktop
