#pragma once
// Reads a taxpayer list saved as comma, semicolon or tab separated text, in
// UTF-8 or Windows-1254.

#include <cstdint>
#include <span>

#include "zuna/error.hpp"
#include "zuna/import/import_model.hpp"

namespace zuna {

Result<ImportOutcome> import_csv(std::span<const std::uint8_t> input, const ImportLimits& limits);

}  // namespace zuna
