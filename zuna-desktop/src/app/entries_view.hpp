#pragma once
// What the entries page shows of the list: the search, the chosen entry and
// the one-shot requests the page carries out in its next frame.

#include <optional>
#include <string>

namespace zuna::desktop {

struct EntriesView {
  std::string search_text;
  std::optional<std::string> selected_id;
  bool scroll_to_selected = false;  // bring the chosen row into view, once
  bool rotation_list_open = false;  // the renewal reminder's list is unfolded
  bool focus_search = false;        // give the search field the focus, once
};

}  // namespace zuna::desktop
