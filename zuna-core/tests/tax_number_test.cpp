/*
 * Checks the two tax number validators against tables of accepted and refused texts, then the
 * system clock. The tables mix wrong check digits with wrong lengths and characters that are not
 * digits, since the validators take raw text and must refuse it without any trimming.
 */
#include <gtest/gtest.h>

#include "zuna/clock.hpp"
#include "zuna/tax_number.hpp"

namespace zuna {
namespace {

TEST(TaxNumber, VknCheckDigit) {
  struct Case {
    std::string_view text;
    bool valid;
  };
  // Nine zeros give the check digit 1, so 0000000001 passes and ten zeros do not.
  const Case cases[] = {
      {"1234567890", true},   {"1234567895", false},  {"0000000000", false}, {"0000000001", true},
      {"9876543217", true},   {"9876543210", false},  {"1111111114", true},  {"4700123450", true},
      {"0123456789", true},   {"123456789", false},   {"12345678901", false}, {"", false},
      {"123456789 ", false},  {" 123456789", false},  {"12345a7890", false}, {"+123456789", false},
      // A full-width digit is three bytes, never a digit.
      {"123456789\xEF\xBC\x90", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_vkn(c.text), c.valid) << c.text;
}

TEST(TaxNumber, TcknCheckDigits) {
  struct Case {
    std::string_view text;
    bool valid;
  };
  // For 10000000078, O = 1 and E = 0 give 7 as the tenth digit; the first ten digits then sum to
  // 8, the eleventh.
  const Case cases[] = {
      {"10000000078", true},
      {"10000000000", false},
      {"01000000078", false},  // no TCKN starts with 0
      {"00000000000", false},
      {"1000000007", false},
      {"100000000789", false},
      {"1000000007a", false},
      // O = 1 and E = 10: 7*O - E = -3, so the tenth digit must be 7, not 3.
      {"11090000078", true},
      {"11090000038", false},
      {"11090000071", false},  // right tenth digit, wrong eleventh
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_tckn(c.text), c.valid) << c.text;
}

TEST(Clock, SystemClockIsUnixSeconds) {
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Read after before, so it can only be equal or later unless the system clock is set back in
  // between.
  const auto now = now_unix_seconds();
  EXPECT_GE(now, before);
  EXPECT_GT(now, 1700000000);
  const auto a = system_clock().monotonic();
  EXPECT_LE(a, system_clock().monotonic());
}

}  // namespace
}  // namespace zuna
