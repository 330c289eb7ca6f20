#pragma once
// A combo box choosing a name from a list: it shows the name chosen, or a
// placeholder while none is, and each item of its list may say more than
// the name it chooses.

#include <span>
#include <string>

namespace zuna::desktop {

struct NameChoice {
  std::string name;   // what choosing the item sets
  std::string label;  // how the list shows it; empty: the name
};

struct NameComboOptions {
  const char* placeholder = "";  // shown while no name is chosen
  float width = 0.0f;            // points; 0: the available width
  float padding_y = 6.0f;        // points above and below the text
};

// `id` names the box ("##…"); choosing an item sets `chosen` to its name.
void name_combo(const char* id, std::string& chosen, std::span<const NameChoice> choices,
                const NameComboOptions& options);

}  // namespace zuna::desktop
