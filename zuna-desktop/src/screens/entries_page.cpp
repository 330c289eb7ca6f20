#include "screens/entries_page.hpp"

#include "app/app.hpp"
#include "screens/page_headers.hpp"

namespace zuna::desktop {

void draw_entries_page(App& app) {
  (void)app;
  draw_page_header(Page::Entries);
}

}  // namespace zuna::desktop
