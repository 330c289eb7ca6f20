/*
 * Holds back each run of backslashes until the next character shows how many to write.
 */
#include "platform/command_line.hpp"

namespace zuna::desktop {

std::wstring quoted_command_line_argument(std::wstring_view argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, the last escaping the quote: one becomes three.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    out += c;
    backslashes = 0;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

}  // namespace zuna::desktop
