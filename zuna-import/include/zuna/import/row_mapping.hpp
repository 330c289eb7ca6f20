#pragma once
// Maps the header row and data rows of a reader's table onto the five
// fields of an import row, by header aliases or by the fixed column order.

#include <span>
#include <string>

#include "zuna/import/import_model.hpp"
#include "zuna/import/import_table.hpp"

namespace zuna {

// Appends rows, warnings and skipped rows to `outcome`. Short positional rows
// are made up to five columns when `pad_short_rows` is set (workbooks) and
// skipped otherwise (delimited text).
void map_import_rows(const ImportTableRow& header, ImportTable data_rows, bool pad_short_rows,
                     ImportOutcome& outcome);

// The items joined with ", ".
std::string join_with_comma(std::span<const std::string> items);

}  // namespace zuna
