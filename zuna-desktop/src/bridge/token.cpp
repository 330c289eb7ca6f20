/*
 * Makes the bridge's token from random bytes and compares an offered token with the expected one.
 */
#include "bridge/token.hpp"

#include <array>
#include <cstdint>

#include "zuna/random.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop::bridge {

std::optional<std::string> make_bridge_token() {
  static constexpr char kHex[] = "0123456789abcdef";
  SecretArray<kTokenLength / 2> bytes;
  if (!try_random_bytes(bytes.span())) return std::nullopt;
  std::string token;
  token.reserve(kTokenLength);
  // The high half of each byte comes first, so 0x3F gives "3f" and 32 bytes give the 64 digits.
  for (const std::uint8_t byte : bytes.span()) {
    token.push_back(kHex[byte >> 4]);
    token.push_back(kHex[byte & 0xF]);
  }
  return token;
}

bool token_matches(std::string_view expected, std::string_view offered) noexcept {
  if (expected.size() != offered.size()) return false;
  // Volatile, so that the loop is never cut short at the first difference.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A bit once set stays set, so one differing byte anywhere leaves the result nonzero.
    difference = difference | static_cast<unsigned char>(expected[i] ^ offered[i]);
  }
  return difference == 0;
}

}  // namespace zuna::desktop::bridge
