#pragma once
// The table a reader hands to the row mapping. Rows are sparse: a row knows
// its width, but stores only the cells that hold text, all in one wiping
// buffer, so a lone cell far to the right costs one cell and not thousands.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zuna/secret.hpp"

namespace zuna {

class ImportTableRow {
 public:
  // A row is built in place: a cell's text is appended to `bytes()` and then
  // claimed from `begin` to the end, so a field never has a buffer of its
  // own. Cells may come in any column order; for a column claimed twice the
  // later text counts, an empty one included.
  SecretString& bytes() noexcept { return bytes_; }
  const SecretString& bytes() const noexcept { return bytes_; }
  void claim_cell(std::uint32_t column, std::size_t begin);
  // Sorts the cells and drops the replaced and the empty ones; call once,
  // after the last claim.
  void seal();

  // One more than the largest column claimed, empty cells included.
  std::uint32_t width() const noexcept { return width_; }
  // The text at a position; empty where nothing was stored.
  std::string_view text_at(std::uint32_t column) const noexcept;
  // Whether any position holds a non-empty text.
  bool has_text() const noexcept { return !cells_.empty(); }
  // The non-empty cells in column order.
  std::size_t cell_count() const noexcept { return cells_.size(); }
  std::uint32_t cell_column(std::size_t i) const noexcept { return cells_[i].column; }
  std::string_view cell_text(std::size_t i) const noexcept {
    return {bytes_.data() + cells_[i].begin, cells_[i].size};
  }

 private:
  struct Cell {
    std::uint32_t column;
    std::uint32_t begin;
    std::uint32_t size;
  };
  SecretString bytes_;
  std::vector<Cell> cells_;
  std::uint32_t width_ = 0;
  bool in_order_ = true;
};

using ImportTable = std::vector<ImportTableRow>;

}  // namespace zuna
