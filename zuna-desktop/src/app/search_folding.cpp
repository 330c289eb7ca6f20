#include "app/search_folding.hpp"

#include "zuna/lower_case.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {

void append_search_folded(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  append_lower_case(out, text);
  // In place over what was appended: the folded text is never longer.
  // 0xC4 and 0xCC are lead bytes, so these pairs are always ı and U+0307.
  std::size_t write = start;
  for (std::size_t read = start; read < out.size();) {
    char c = out[read];
    if (c == '\xC4' && read + 1 < out.size() && out[read + 1] == '\xB1') {
      c = 'i';
      read += 2;
    } else {
      ++read;
    }
    out[write++] = c;
    if (c == 'i' && read + 1 < out.size() && out[read] == '\xCC' && out[read + 1] == '\x87') read += 2;
  }
  out.resize(write);
}

std::string search_query(std::string_view search_text) {
  std::string query;
  append_search_folded(query, trim_unicode_white_space(search_text));
  return query;
}

}  // namespace zuna::desktop
