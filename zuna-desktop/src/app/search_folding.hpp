#pragma once
// The form in which the searches compare texts: lower-cased with the
// Unicode mapping every language shares, then the Turkish I's folded
// together, so that İ, I, ı and i find one another however the entry or the
// query was typed: U+0307 COMBINING DOT ABOVE right after an i is dropped
// (İ lower-cases to i and that dot) and dotless ı counts as i.

#include <string>
#include <string_view>

namespace zuna::desktop {

// Appends the folded text to `out`, so a caller can reuse one buffer.
void append_search_folded(std::string& out, std::string_view text);

// A search field's text as a query: trimmed of white space and folded.
std::string search_query(std::string_view search_text);

}  // namespace zuna::desktop
