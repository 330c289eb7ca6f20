#pragma once
// Texts of the last frame that a person could not read whole: drawn past
// the left or right edge of the part of their window that shows, also on a
// line that is scrolled out of view. Texts above or below that part are not
// counted otherwise: a scroll area holds more than it shows, and a window
// squeezed to nothing shows nothing. Two sources: every text the shared widgets laid out, shown or not,
// and every glyph in the toolkit's draw lists, for texts the toolkit drew
// itself.

#include <string>
#include <vector>

#include "support/ui_driver.hpp"

namespace zuna::desktop::testing {

// One line per cut text: what it is, where it lies and where its window
// ends. Empty when every text is whole.
std::vector<std::string> cut_texts(const UiDriver& ui);

}  // namespace zuna::desktop::testing
