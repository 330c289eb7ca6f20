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

// What a click in the table or its empty state asked for, carried out by
// the page once it is drawn.
struct TableRequests {
  std::optional<std::string> select;
  std::optional<std::string> copy;
  bool new_entry = false;
  bool import_file = false;
};

// The rows `matches` (indices into `entries`); what was clicked goes into
// `requests`.
void entries_table(App& app, const std::vector<std::size_t>& matches, TableRequests& requests);

// Under a table without rows: the empty list's message or, when there is no
// entry at all, its invitation to add one.
void records_empty_state(const App& app, TableRequests& requests);

}  // namespace zuna::desktop
