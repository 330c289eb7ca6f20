/*
 * Wraps the two kinds of reader failure as std::unexpected, so a function returning a matching
 * Result or Status can return them directly.
 */
#pragma once
// The errors both readers raise, as unexpected values.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "zuna/error.hpp"

namespace zuna {

// found is the count that broke the limit. The CSV reader passes the first count past it for rows,
// fields and text, but the full size for an oversized input.
inline std::unexpected<VaultError> limit_error(std::string_view what, std::uint64_t limit, std::uint64_t found) {
  return std::unexpected(VaultError::limit_exceeded(std::string(what), limit, found));
}

inline std::unexpected<VaultError> format_error(std::string_view text) {
  return std::unexpected(VaultError::invalid_format(std::string(text)));
}

}  // namespace zuna
