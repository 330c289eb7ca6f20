#pragma once
// Tells a workbook from a delimited text by content alone.

#include <cstdint>
#include <span>

#include "zuna/import/import_model.hpp"

namespace zuna {

ImportKind detect_import_kind(std::span<const std::uint8_t> input) noexcept;

}  // namespace zuna
