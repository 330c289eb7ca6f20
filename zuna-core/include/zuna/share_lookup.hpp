#pragma once
// Name lookups on share and key lists: byte-equal names, first match.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zuna/keys.hpp"
#include "zuna/records.hpp"

namespace zuna {

bool share_exists_for(std::span<const KeyShare> shares, std::string_view name) noexcept;
const KeyShare* find_share_for(std::span<const KeyShare> shares, std::string_view name) noexcept;
std::optional<std::size_t> share_position_for(std::span<const KeyShare> shares, std::string_view name) noexcept;
std::optional<std::size_t> operator_key_position_for(std::span<const OperatorKey> keys,
                                                     std::string_view name) noexcept;
// Takes out the share at `position`; the rest keep their order.
KeyShare remove_share_at(std::vector<KeyShare>& shares, std::size_t position);
bool name_in_list(std::span<const std::string_view> names, std::string_view name) noexcept;

}  // namespace zuna
