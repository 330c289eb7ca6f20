#pragma once
// The system tray: one icon with a tooltip and a context menu of text items.
// Clicks on the icon and on menu items wait in queues that the frame loop
// drains without blocking.

#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuna::desktop {

enum class TrayClick : std::uint8_t { Left, Right, Double };

// Releasing it removes the icon from the tray.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
};

struct TrayIconCreated {
  std::unique_ptr<TrayIcon> icon;
  std::vector<std::uint32_t> item_ids;  // one per menu item, in order
};

class Tray {
 public:
  virtual ~Tray() = default;
  // `rgba` holds size × size pixels. The error is a short Turkish reason.
  virtual std::expected<TrayIconCreated, std::string> create_icon(std::span<const std::uint8_t> rgba, int size,
                                                                 std::string_view tooltip,
                                                                 std::span<const std::string_view> menu_items) = 0;
  // Oldest first; none when the queue is empty.
  virtual std::optional<TrayClick> next_icon_event() = 0;
  virtual std::optional<std::uint32_t> next_menu_event() = 0;
};

// The queues the system's callbacks fill and the frame loop drains.
class TrayEventQueues {
 public:
  void push_click(TrayClick click) { clicks_.push_back(click); }
  void push_item(std::uint32_t id) { items_.push_back(id); }
  std::optional<TrayClick> take_click() { return take(clicks_); }
  std::optional<std::uint32_t> take_item() { return take(items_); }

 private:
  template <typename T>
  static std::optional<T> take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
  std::deque<TrayClick> clicks_;
  std::deque<std::uint32_t> items_;
};

// The tray of the desktop the program runs on.
Tray& system_tray();

}  // namespace zuna::desktop
