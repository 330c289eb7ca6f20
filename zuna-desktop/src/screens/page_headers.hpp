#pragma once
// The title and subtitle over each page.

#include <string_view>

#include "app/app.hpp"

namespace zuna::desktop {

struct PageTitles {
  std::string_view title;
  std::string_view subtitle;
};

PageTitles page_titles(Page page);

// `page_header` with the page's titles.
void draw_page_header(Page page);

}  // namespace zuna::desktop
