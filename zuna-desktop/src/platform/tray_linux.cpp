// The tray over GTK 3's status icon, which embeds itself in the tray host
// of the desktop (the freedesktop system tray). GTK runs on the GUI thread
// and is pumped, without blocking, whenever the frame loop reads the
// queues.
#include "platform/tray.hpp"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <cstring>
#include <string>

// GtkStatusIcon is deprecated in GTK 3, yet it is what speaks the tray
// protocol that the desktops' tray hosts still offer.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace zuna::desktop {
namespace {

class GtkTray;

class GtkTrayIcon final : public TrayIcon {
 public:
  GtkTrayIcon(GtkStatusIcon* icon, GtkWidget* menu, GdkPixbuf* pixbuf) : icon_(icon), menu_(menu), pixbuf_(pixbuf) {}
  ~GtkTrayIcon() override {
    gtk_status_icon_set_visible(icon_, FALSE);
    g_object_unref(icon_);
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
    g_object_unref(pixbuf_);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

 private:
  GtkStatusIcon* icon_;
  GtkWidget* menu_;
  GdkPixbuf* pixbuf_;
};

class GtkTray final : public Tray {
 public:
  std::expected<TrayIconCreated, std::string> create_icon(std::span<const std::uint8_t> rgba, int size,
                                                         std::string_view tooltip,
                                                         std::span<const std::string_view> menu_items) override {
    if (rgba.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4) {
      return std::unexpected(std::string("simge resmi bozuk"));
    }
    if (!started_) {
      // The program's number formats stay those of the C locale.
      gtk_disable_setlocale();
      started_ = gtk_init_check(nullptr, nullptr) == TRUE;
      if (!started_) return std::unexpected(std::string("GTK başlatılamadı"));
    }
    if (!tray_host_present()) return std::unexpected(std::string("sistem tepsisi bulunamadı"));

    // GTK keeps its own copy of the pixels.
    GdkPixbuf* borrowed = gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, size, size, size * 4,
                                                   nullptr, nullptr);
    GdkPixbuf* pixbuf = borrowed ? gdk_pixbuf_copy(borrowed) : nullptr;
    if (borrowed) g_object_unref(borrowed);
    if (!pixbuf) return std::unexpected(std::string("simge resmi kurulamadı"));

    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    TrayIconCreated created;
    for (std::string_view label : menu_items) {
      const std::uint32_t id = next_id_++;
      GtkWidget* item = gtk_menu_item_new_with_label(std::string(label).c_str());
      g_object_set_data(G_OBJECT(item), "zarvel-id", GUINT_TO_POINTER(id));
      g_signal_connect(item, "activate", G_CALLBACK(on_item), this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
      created.item_ids.push_back(id);
    }
    gtk_widget_show_all(menu);

    GtkStatusIcon* icon = gtk_status_icon_new_from_pixbuf(pixbuf);
    gtk_status_icon_set_tooltip_text(icon, std::string(tooltip).c_str());
    gtk_status_icon_set_title(icon, "Zarvel");
    g_signal_connect(icon, "button-press-event", G_CALLBACK(on_button), this);
    g_signal_connect(icon, "popup-menu", G_CALLBACK(on_popup), menu);
    gtk_status_icon_set_visible(icon, TRUE);
    pump();
    created.icon = std::make_unique<GtkTrayIcon>(icon, menu, pixbuf);
    return created;
  }

  std::optional<TrayClick> next_icon_event() override {
    pump();
    return events_.take_click();
  }
  std::optional<std::uint32_t> next_menu_event() override {
    pump();
    return events_.take_item();
  }

 private:
  void pump() {
    if (!started_) return;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

  // A tray host owns the manager selection of the screen.
  static bool tray_host_present() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    Display* x_display = gdk_x11_display_get_xdisplay(display);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x_display));
    return XGetSelectionOwner(x_display, XInternAtom(x_display, name.c_str(), False)) != None;
  }

  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    auto& tray = *static_cast<GtkTray*>(self);
    if (event->type == GDK_2BUTTON_PRESS && event->button == 1) {
      tray.events_.push_click(TrayClick::Double);
    } else if (event->type == GDK_BUTTON_PRESS && event->button == 1) {
      tray.events_.push_click(TrayClick::Left);
    } else if (event->type == GDK_BUTTON_PRESS && event->button == 3) {
      tray.events_.push_click(TrayClick::Right);
    }
    return FALSE;  // GTK goes on to open the menu on a right click
  }

  static void on_popup(GtkStatusIcon* icon, guint button, guint time, gpointer menu) {
    gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, gtk_status_icon_position_menu, icon, button, time);
  }

  static void on_item(GtkMenuItem* item, gpointer self) {
    auto& tray = *static_cast<GtkTray*>(self);
    tray.events_.push_item(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "zarvel-id")));
  }

  bool started_ = false;
  std::uint32_t next_id_ = 1;
  TrayEventQueues events_;
};

}  // namespace

Tray& system_tray() {
  static GtkTray tray;
  return tray;
}

}  // namespace zuna::desktop
