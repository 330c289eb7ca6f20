/*
 * Picks a page's title and subtitle in one switch, which the header drawing then passes on to the
 * shared widget.
 */
#include "screens/page_headers.hpp"

#include "ui/widgets.hpp"

namespace zuna::desktop {

PageTitles page_titles(Page page) {
  switch (page) {
    case Page::Entries:
      return {"Kayıtlar", "Mükellef GİB giriş bilgileri — şifreler yalnız kopyalanırken çözülür."};
    case Page::Audit:
      return {"Denetim", "Kim, neyi, ne zaman yaptı — şifre ve kayıt içeriği günlüğe girmez."};
    case Page::Operators:
      return {"Operatörler", "Yönetici: operatör ekle, parola değiştir, sil. Roller kriptografik olarak zorlanır."};
    // Settings leaves the switch instead of returning, so the return below also serves a value
    // that matches no case.
    case Page::Settings: break;
  }
  return {"Ayarlar", "Görünüm, güvenlik ve yedek. Görünüm tercihleri zunadan ayrı küçük bir dosyada tutulur."};
}

void draw_page_header(Page page) {
  const PageTitles titles = page_titles(page);
  page_header(titles.title, titles.subtitle);
}

}  // namespace zuna::desktop
