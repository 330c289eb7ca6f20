#include "screens/main_pages.hpp"

#include "app/app.hpp"
#include "screens/backup_section.hpp"
#include "screens/entries_page.hpp"
#include "screens/extension_card.hpp"
#include "screens/lock_screen.hpp"
#include "screens/page_headers.hpp"
#include "ui/card.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/text.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

void draw_lock_card(App& app) {
  ImGui::BeginChild("##lock_scroll", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_NoBackground);
  const ImVec2 available = ImGui::GetContentRegionAvail();
  const LockCardPlacement placement = lock_card_placement(to_points(available.x), to_points(available.y),
                                                          app.vault_file_exists, app.bak_file_exists);
  add_space(placement.space_above);
  lock_card_column(app, placement);
  ImGui::EndChild();
}

}  // namespace

void draw_main_pages(App& app) {
  if (!app.role || !app.vault) {
    draw_lock_card(app);
    return;
  }
  switch (app.page) {
    case Page::Entries: draw_entries_page(app); return;
    case Page::Audit:
      draw_page_header(Page::Audit);
      // The audit table follows here once it exists.
      return;
    case Page::Operators:
      // Left there by a "yönetici": nobody else sees it.
      if (app.role != Role::Admin) {
        app.page = Page::Entries;
        return;
      }
      draw_page_header(Page::Operators);
      add_space(8.0f);
      // The operators page's body follows here once it exists.
      return;
    case Page::Settings:
      draw_page_header(Page::Settings);
      add_space(8.0f);
      ImGui::BeginChild("##settings_scroll", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_NoBackground);
      // The settings page fills this scroll area once it exists; until
      // then its backup section stands here alone.
      if (app.role == Role::Admin) draw_backup_section(app);
      // ---- The extension's card, until the settings page draws its cards.
      if (app.role == Role::Admin) {
        add_space(12.0f);
        Card card(to_points(ImGui::GetContentRegionAvail().x) - 34.0f, 16.0f);
        text_label(kExtensionCardHeading, ui_font(15.0f, FontFamily::Strong), tone_colour(Tone::MainText));
        add_space(8.0f);
        draw_extension_card(app);
      }
      // ---- end of the extension's card
      ImGui::EndChild();
      return;
  }
}

}  // namespace zuna::desktop
