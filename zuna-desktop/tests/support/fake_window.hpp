/*
 * Stands in for the window and the tray with plain public fields that a test sets beforehand and
 * reads afterwards. Commands to the window change its state and are appended to one list, so a
 * test can check their order as well as their effect. Tray events travel the other way: the test
 * fills two queues, and each poll takes one event from the front.
 */
#pragma once
// A main window and a tray for the App's tests: the window records the
// commands it was sent, the tray hands out the events a test queued.

#include <optional>
#include <string>
#include <vector>

#include "app/window_commands.hpp"
#include "platform/tray.hpp"

namespace zuna::desktop::testing {

struct FakeWindow final : WindowCommands {
  std::optional<WindowPosition> position = WindowPosition{300.0f, 200.0f};
  bool closing = false;  // the close button was pressed, or close() sent
  bool hidden = false;
  std::vector<std::string> commands;  // "hide", "show x y", "focus", ... in order

  std::optional<WindowPosition> outer_position() override { return position; }
  void hide() override {
    hidden = true;
    // While hidden, outer_position() gives this off-screen point, so a caller that wants the old
    // place must read it before hiding.
    position = WindowPosition{-32000.0f, -32000.0f};  // where Windows keeps it
    commands.push_back("hide");
  }
  void show_at(WindowPosition p) override {
    hidden = false;
    position = p;
    // The casts drop fractions: 300.7 and 200.0 are logged as "show 300 200", while `position`
    // keeps the exact values.
    commands.push_back("show " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)));
  }
  void focus() override { commands.push_back("focus"); }
  void request_attention() override { commands.push_back("attention"); }
  void request_repaint() override { commands.push_back("repaint"); }
  bool close_pressed() override { return closing; }
  void cancel_close() override {
    closing = false;
    commands.push_back("cancel-close");
  }
  void close() override {
    // close_pressed() stays true from here until cancel_close().
    closing = true;
    commands.push_back("close");
  }
};

struct FakeTray final : Tray {
  // Holds a reference to the tray's `icon_alive`, so the tray must outlive its icon.
  struct Icon final : TrayIcon {
    explicit Icon(bool& alive) : alive(alive) { alive = true; }
    ~Icon() override { alive = false; }
    bool& alive;
  };

  std::optional<std::string> failure;  // the reason creation fails with
  int created = 0;
  bool icon_alive = false;
  std::string tooltip;
  std::vector<std::string> items;
  int icon_size = 0;
  std::vector<TrayClick> clicks;
  std::vector<std::uint32_t> chosen;

  std::expected<TrayIconCreated, std::string> create_icon(std::span<const std::uint8_t> rgba, int size,
                                                                   std::string_view tip,
                                                                   std::span<const std::string_view> labels) override {
    // Failed attempts count too; `failure` stays set until the test clears it.
    ++created;
    if (failure) return std::unexpected(*failure);
    // Four bytes per pixel: size 32 needs 4096 bytes, and any other length records -1.
    icon_size = rgba.size() == static_cast<std::size_t>(size * size * 4) ? size : -1;
    tooltip = tip;
    TrayIconCreated result{std::make_unique<Icon>(icon_alive), {}};
    for (std::string_view label : labels) {
      items.emplace_back(label);
      // The label is already added, so ids start at 41. `items` is not cleared between creations:
      // after two labels, a second icon's ids start at 43.
      result.item_ids.push_back(static_cast<std::uint32_t>(40 + items.size()));
    }
    return result;
  }
  std::optional<TrayClick> next_icon_event() override { return take(clicks); }
  std::optional<std::uint32_t> next_menu_event() override { return take(chosen); }

 private:
  template <typename T>
  static std::optional<T> take(std::vector<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.erase(queue.begin());
    return value;
  }
};

}  // namespace zuna::desktop::testing
