/*
 * Finds shares and operator keys by linear search, comparing names byte for byte and taking the
 * first match, so a name must already be trimmed the way stored names are.
 */
#include "zuna/share_lookup.hpp"

#include <algorithm>

namespace zuna {

// The result points into the caller's storage and goes stale once that list grows, shrinks or is
// freed.
const KeyShare* find_share_for(std::span<const KeyShare> shares, std::string_view name) noexcept {
  for (const KeyShare& s : shares) {
    if (s.operator_name.view() == name) return &s;
  }
  return nullptr;
}

bool share_exists_for(std::span<const KeyShare> shares, std::string_view name) noexcept {
  return find_share_for(shares, name) != nullptr;
}

std::optional<std::size_t> share_position_for(std::span<const KeyShare> shares, std::string_view name) noexcept {
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (shares[i].operator_name.view() == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> operator_key_position_for(std::span<const OperatorKey> keys,
                                                     std::string_view name) noexcept {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].operator_name.view() == name) return i;
  }
  return std::nullopt;
}

// Needs `position < shares.size()`; nothing checks it here. Later shares move down by one, so
// positions found earlier beyond this one no longer hold.
KeyShare remove_share_at(std::vector<KeyShare>& shares, std::size_t position) {
  KeyShare taken = std::move(shares[position]);
  shares.erase(shares.begin() + static_cast<std::ptrdiff_t>(position));
  return taken;
}

bool name_in_list(std::span<const std::string_view> names, std::string_view name) noexcept {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace zuna
