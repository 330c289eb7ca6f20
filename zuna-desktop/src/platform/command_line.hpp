#pragma once
// Command lines for programs started on Windows, where a child gets one
// text and splits it into arguments itself.

#include <string>
#include <string_view>

namespace zuna::desktop {

// The argument in double quotes, written so that the usual command-line
// parser (CommandLineToArgvW, the C runtime) reads exactly it back:
// backslashes are doubled only where a quote follows them.
std::wstring quoted_command_line_argument(std::wstring_view argument);

}  // namespace zuna::desktop
