#include "zuna/import/import_table.hpp"

#include <algorithm>

namespace zuna {

void ImportTableRow::claim_cell(std::uint32_t column, std::size_t begin) {
  const auto size = static_cast<std::uint32_t>(bytes_.size() - begin);
  if (!cells_.empty() && cells_.back().column >= column) in_order_ = false;
  cells_.push_back({column, static_cast<std::uint32_t>(begin), size});
  if (column >= width_) width_ = column + 1;
}

void ImportTableRow::seal() {
  if (!in_order_) {
    // Texts are appended in claim order, so within a column (begin, size)
    // orders the claims: only an empty claim can share its begin with the
    // claim after it.
    std::sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
      if (a.column != b.column) return a.column < b.column;
      return a.begin != b.begin ? a.begin < b.begin : a.size < b.size;
    });
    // Of equal columns, keep the last claimed.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (i + 1 < cells_.size() && cells_[i + 1].column == cells_[i].column) continue;
      cells_[kept++] = cells_[i];
    }
    cells_.resize(kept);
    in_order_ = true;
  }
  std::erase_if(cells_, [](const Cell& c) { return c.size == 0; });
}

std::string_view ImportTableRow::text_at(std::uint32_t column) const noexcept {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                             [](const Cell& c, std::uint32_t col) { return c.column < col; });
  if (it == cells_.end() || it->column != column) return {};
  return {bytes_.data() + it->begin, it->size};
}

}  // namespace zuna
