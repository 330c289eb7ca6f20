#pragma once
// Check digits of the tax identity number (VKN, 10 digits) and the national
// identity number (TCKN, 11 digits). They only feed warnings.

#include <string_view>

namespace zuna {

bool is_valid_vkn(std::string_view text) noexcept;
bool is_valid_tckn(std::string_view text) noexcept;

}  // namespace zuna
