#pragma once
// The main window: GLFW with Dear ImGui on OpenGL 3. Its loop sleeps until
// input arrives or a frame asked for a repaint, so an idle window costs
// almost no CPU.

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "app/clipboard.hpp"

namespace zuna::desktop {

struct App;

inline constexpr const char* kWindowTitle = "Zarvel";
inline constexpr int kWindowWidth = 900;
inline constexpr int kWindowHeight = 760;
inline constexpr int kWindowMinWidth = 620;
inline constexpr int kWindowMinHeight = 480;

// Builds the App once the window exists, before the first frame.
using AppCreator = std::function<std::unique_ptr<App>(Clipboard& clipboard)>;

// Runs until the window has closed for good. The error is the toolkit's
// description of why no window could be opened.
std::expected<void, std::string> run_main_window(const AppCreator& create_app);

}  // namespace zuna::desktop
