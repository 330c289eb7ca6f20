#pragma once
// The system's message box, for what must be said before or without a
// window.

#include <string_view>

namespace zuna::desktop {

// An information box with an OK button and no owner; returns when dismissed.
// Where no box can be shown the text goes to standard error.
void show_information(std::string_view caption, std::string_view text);
// The same with an error icon.
void show_error(std::string_view caption, std::string_view text);

}  // namespace zuna::desktop
