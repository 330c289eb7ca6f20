#pragma once
// The secret a relay proves it read `bridge.json` with.

#include <optional>
#include <string>
#include <string_view>

namespace zuna::desktop::bridge {

inline constexpr std::size_t kTokenLength = 64;

// 64 lower-case hex digits of 32 bytes from the core's random source; none
// when the generator failed.
std::optional<std::string> make_bridge_token();

// Compared over every byte, so that the time taken does not tell where the
// first difference lies; a length mismatch is refused before any byte.
bool token_matches(std::string_view expected, std::string_view offered) noexcept;

}  // namespace zuna::desktop::bridge
