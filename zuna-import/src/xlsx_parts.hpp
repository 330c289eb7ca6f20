#pragma once
// The three parts of a workbook the import reads.

#include <cstdint>
#include <string_view>
#include <vector>

#include "zuna/error.hpp"
#include "zuna/import/import_model.hpp"
#include "zuna/import/import_table.hpp"
#include "zuna/secret.hpp"

namespace zuna::xlsx {

// The shared-string table: all texts in one wiping buffer.
class SharedStrings {
 public:
  std::size_t size() const noexcept { return ends_.size(); }
  std::string_view at(std::size_t i) const noexcept {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return {text_.data() + begin, ends_[i] - begin};
  }
  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  void push_back(std::string_view text) {
    text_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }

 private:
  SecretString text_;
  std::vector<std::uint32_t> ends_;
};

// The number of zeros each cell style pads a number to, in style order.
using StyleZeroCounts = std::vector<std::uint32_t>;

struct SheetTable {
  ImportTable rows;
  std::uint64_t skipped = 0;
};

Result<SharedStrings> parse_shared_strings(std::string_view part, std::string_view entry_name,
                                           const ImportLimits& limits);
Result<StyleZeroCounts> parse_styles(std::string_view part, std::string_view entry_name, const ImportLimits& limits);
Result<SheetTable> parse_sheet(std::string_view part, std::string_view entry_name, const SharedStrings& shared,
                               const StyleZeroCounts& styles, const ImportLimits& limits);

}  // namespace zuna::xlsx
