#pragma once
// The tray and the window's visibility: the close button hides the window,
// which keeps running its frames, and the tray icon with its menu
// "Aç" / "Çık" brings it back or ends the program.

#include <cstdint>
#include <span>
#include <string_view>

#include "app/window_commands.hpp"

namespace zuna::desktop {

struct App;

// A saved coordinate at or below this counts as off-screen.
inline constexpr float kOffScreenLimit = -16000.0f;
inline constexpr WindowPosition kFallbackPosition{100.0f, 100.0f};
inline constexpr std::string_view kTrayTooltip = "Zarvel — arka planda çalışıyor";
inline constexpr std::string_view kTrayOpenLabel = "Aç";
inline constexpr std::string_view kTrayQuitLabel = "Çık";
inline constexpr std::string_view kHiddenNotice = "Zuna tepsi'de bekliyor — tepsideki kalkan simgesine sol tıklayın.";

// The first frame's set-up, once per run: the icon from the size × size
// RGBA pixels, the menu and the tooltip; a failure is told on the info
// line and leaves the program without a tray.
void set_up_tray(App& app, std::span<const std::uint8_t> icon_rgba, int icon_size);
// Icon clicks, then menu items, as queued since the last frame.
void handle_tray_events(App& app);
// The close button hides the window while a tray icon exists.
void close_to_tray(App& app);
// "--tepsi": hidden on the first frame that has a tray icon.
void start_hidden_step(App& app);
// "Çık" (or the lock screen's way out): the window is closed for good.
void quit_step(App& app);

void hide_to_tray(App& app);
void show_window(App& app);
// The window was hidden to the tray and not shown since.
bool hidden_to_tray(const App& app);

}  // namespace zuna::desktop
