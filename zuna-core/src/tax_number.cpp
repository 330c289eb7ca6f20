#include "zuna/tax_number.hpp"

namespace zuna {
namespace {

bool all_ascii_digits(std::string_view text) noexcept {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int digit(std::string_view text, int i) noexcept { return text[static_cast<std::size_t>(i)] - '0'; }

}  // namespace

// The published rule of the tax identity number: each of the first nine
// digits is shifted by its position, doubled by a power of two modulo 9, and
// the tenth digit completes the sum to a multiple of ten.
bool is_valid_vkn(std::string_view text) noexcept {
  if (text.size() != 10 || !all_ascii_digits(text)) return false;
  int sum = 0;
  for (int i = 1; i <= 9; ++i) {
    const int t = (digit(text, i - 1) + 10 - i) % 10;
    int p = (t * (1 << (10 - i))) % 9;
    if (t != 0 && p == 0) p = 9;
    sum += p;
  }
  return digit(text, 9) == (10 - sum % 10) % 10;
}

bool is_valid_tckn(std::string_view text) noexcept {
  if (text.size() != 11 || !all_ascii_digits(text) || text[0] == '0') return false;
  const int odd = digit(text, 0) + digit(text, 2) + digit(text, 4) + digit(text, 6) + digit(text, 8);
  const int even = digit(text, 1) + digit(text, 3) + digit(text, 5) + digit(text, 7);
  const int tenth = ((7 * odd - even) % 10 + 10) % 10;
  if (digit(text, 9) != tenth) return false;
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum += digit(text, i);
  return digit(text, 10) == sum % 10;
}

}  // namespace zuna
