#include "screens/main_pages.hpp"

#include "app/app.hpp"
#include "screens/audit_page.hpp"
#include "screens/entries_page.hpp"
#include "screens/lock_screen.hpp"
#include "screens/operators_page.hpp"
#include "screens/page_headers.hpp"
#include "screens/settings_page.hpp"
#include "ui/layout.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

void draw_lock_card(App& app) {
  ImGui::BeginChild("##lock_scroll", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_NoBackground);
  // The card's height as last drawn, kept by the toolkit with the page.
  ImGuiStorage& storage = *ImGui::GetStateStorage();
  const ImGuiID drawn_height = ImGui::GetID("##lock_card_height");
  const ImVec2 available = ImGui::GetContentRegionAvail();
  const LockCardPlacement placement =
      lock_card_placement(to_points(available.x), to_points(available.y), app.vault_file_exists,
                          app.bak_file_exists, storage.GetFloat(drawn_height, 0.0f));
  add_space(placement.space_above);
  lock_card_column(app, placement);
  storage.SetFloat(drawn_height, to_points(ImGui::GetItemRectSize().y));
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
      draw_audit_page(app);
      return;
    case Page::Operators:
      // Left there by a "yönetici": nobody else sees it.
      if (app.role != Role::Admin) {
        // The new page is drawn from the next frame on; in this one the panel stays empty.
        app.page = Page::Entries;
        return;
      }
      draw_page_header(Page::Operators);
      add_space(8.0f);
      draw_operators_page(app);
      return;
    case Page::Settings:
      draw_page_header(Page::Settings);
      add_space(8.0f);
      ImGui::BeginChild("##settings_scroll", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_NoBackground);
      settings_page_ui(app, app.role == Role::Admin);
      ImGui::EndChild();
      return;
  }
}

}  // namespace zuna::desktop
