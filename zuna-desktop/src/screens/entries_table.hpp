#pragma once
// The entries page's table: the matching entries in the table card, or the
// empty state when none matches.

#include <optional>
#include <string>
#include <vector>

#include "ui/table_card.hpp"

namespace zuna::desktop {

struct App;

// The columns for a card `width` points wide; an "asistan" has no copy
// column and a wider name column instead. Hidden columns are none.
struct EntryColumns {
  TableColumn name;
  TableColumn vkn;
  std::optional<TableColumn> userid;
  std::optional<TableColumn> rotation;
  std::optional<TableColumn> copy;
};
EntryColumns entry_columns(float width, bool viewer);

// What a click in the table asked for, carried out once the table is drawn.
struct TableRequests {
  std::optional<std::string> select;
  std::optional<std::string> copy;
};

// The rows `matches` (indices into `entries`), and what was clicked.
TableRequests entries_table(App& app, const std::vector<std::size_t>& matches);

// Under a table without rows: the empty list's message or, when there is no
// entry at all, its invitation to add one.
void records_empty_state(App& app);

}  // namespace zuna::desktop
