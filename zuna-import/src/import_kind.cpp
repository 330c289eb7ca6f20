/*
 * Classifies input by its bytes: a leading "PK" means a workbook, valid UTF-8 is text even with
 * zero bytes in it, and other input is text unless it contains a zero byte.
 */
#include "zuna/import/import_kind.hpp"

#include <algorithm>

#include "utf8.hpp"

namespace zuna {

ImportKind detect_import_kind(std::span<const std::uint8_t> input) noexcept {
  if (input.size() >= 2 && input[0] == 'P' && input[1] == 'K') return ImportKind::Xlsx;
  if (utf8::is_valid(input)) return ImportKind::Csv;
  if (std::find(input.begin(), input.end(), std::uint8_t{0}) != input.end()) return ImportKind::Unsupported;
  // Text in the Turkish ANSI code page.
  return ImportKind::Csv;
}

}  // namespace zuna
