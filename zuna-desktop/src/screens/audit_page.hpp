#pragma once
// The audit page's body, below its header: for a "yönetici" the report
// export, then the newest events in the table card.

#include <array>
#include <cstddef>

#include "ui/table_card.hpp"

namespace zuna::desktop {

struct App;

// The four columns, for a table `width` points wide: a column is drawn
// while its x is less than the width less 80; none has a title then.
std::array<TableColumn, 4> audit_columns(float width);

void draw_audit_page(App& app);

}  // namespace zuna::desktop
