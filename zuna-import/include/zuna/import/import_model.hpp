#pragma once
// What both list readers share: the kind of an input, the limits the caller
// passes, and the rows and warnings they produce.

#include <cstdint>
#include <string>
#include <vector>

#include "zuna/file_limits.hpp"
#include "zuna/secret.hpp"

namespace zuna {

enum class ImportKind : std::uint8_t { Csv = 0, Xlsx = 1, Unsupported = 2 };

// Every limit counts bytes of UTF-8; a count equal to its limit is accepted.
// The defaults are the values the import action passes.
struct ImportLimits {
  std::uint64_t max_input_bytes = kMaxFileBytes;
  // Also the fields of one CSV row and the cell elements of one XLSX row.
  std::uint64_t max_rows = 1000;
  // Also the number of XLSX cell styles and the widest zero padding.
  std::uint64_t max_field_bytes = 256;
  // Also the number of XLSX shared strings.
  std::uint64_t max_total_chars = 5000000;
  std::uint64_t max_unzipped_bytes = 31457280;
};

// A row may carry a password in any column, so every text is wiped.
struct ImportRow {
  SecretString taxpayer_name;
  SecretString vkn;
  SecretString userid;
  SecretString password;
  SecretString note;
  friend bool operator==(const ImportRow&, const ImportRow&) = default;
};

struct ImportOutcome {
  std::vector<ImportRow> rows;
  std::vector<std::string> warnings;
  // Blank rows after the header, rows without any text and short positional
  // CSV rows.
  std::uint64_t skipped = 0;
};

}  // namespace zuna
