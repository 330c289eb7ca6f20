#pragma once
// Reads a taxpayer list saved as an Excel workbook: the first worksheet by
// file number, with its shared strings and the number formats that keep
// leading zeros.

#include <cstdint>
#include <span>

#include "zuna/error.hpp"
#include "zuna/import/import_model.hpp"

namespace zuna {

Result<ImportOutcome> import_xlsx(std::span<const std::uint8_t> input, const ImportLimits& limits);

}  // namespace zuna
