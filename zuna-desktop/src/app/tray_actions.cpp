#include "app/tray_actions.hpp"

#include <array>
#include <string>

#include "app/app.hpp"

namespace zuna::desktop {

void set_up_tray(App& app, std::span<const std::uint8_t> icon_rgba, int icon_size) {
  if (app.presence.tray_ready) return;
  app.presence.tray_ready = true;
  if (!app.services.tray) return;
  const std::array<std::string_view, 2> items{kTrayOpenLabel, kTrayQuitLabel};
  auto created = app.services.tray->create_icon(icon_rgba, icon_size, kTrayTooltip, items);
  if (!created || !created->icon || created->item_ids.size() != items.size()) {
    const std::string reason = created ? std::string("menü kurulamadı") : created.error();
    app.info_text = "Tepsi simgesi oluşturulamadı (" + reason + ") — pencere kapatılırsa uygulama kapanır.";
    return;
  }
  app.presence.tray_icon = std::move(created->icon);
  app.presence.tray_open_id = created->item_ids[0];
  app.presence.tray_quit_id = created->item_ids[1];
}

void handle_tray_events(App& app) {
  Tray* tray = app.services.tray;
  if (!tray) return;
  while (auto click = tray->next_icon_event()) {
    // A right click opens the menu, which the tray shows by itself.
    if (*click != TrayClick::Right) show_window(app);
  }
  while (auto item = tray->next_menu_event()) {
    if (*item == app.presence.tray_open_id) {
      show_window(app);
    } else if (*item == app.presence.tray_quit_id) {
      app.presence.quit_requested = true;
    }
  }
}

void close_to_tray(App& app) {
  WindowCommands* window = app.services.window;
  if (!window || app.presence.quitting || !app.presence.tray_icon || !window->close_pressed()) return;
  window->cancel_close();
  hide_to_tray(app);
}

void start_hidden_step(App& app) {
  if (!app.presence.start_hidden || !app.presence.tray_icon) return;
  app.presence.start_hidden = false;
  hide_to_tray(app);
}

void quit_step(App& app) {
  if (!app.presence.quit_requested) return;
  app.presence.quitting = true;
  app.presence.quit_requested = false;
  if (app.services.window) app.services.window->close();
}

void hide_to_tray(App& app) {
  WindowCommands* window = app.services.window;
  if (!window) return;
  if (!app.presence.hidden_pos) {
    // Hiding twice must not save the off-screen position.
    const auto position = window->outer_position();
    const bool usable = position && position->x > kOffScreenLimit && position->y > kOffScreenLimit;
    app.presence.hidden_pos = usable ? *position : kFallbackPosition;
  }
  window->hide();
  app.info_text = kHiddenNotice;
}

void show_window(App& app) {
  WindowCommands* window = app.services.window;
  if (!window) return;
  if (app.presence.hidden_pos) {
    window->show_at(*app.presence.hidden_pos);
    app.presence.hidden_pos.reset();
  }
  window->focus();
  window->request_attention();
  window->request_repaint();
}

bool hidden_to_tray(const App& app) { return app.presence.hidden_pos.has_value(); }

}  // namespace zuna::desktop
