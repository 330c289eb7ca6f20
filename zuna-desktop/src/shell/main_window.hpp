#pragma once
// The main window: GLFW with Dear ImGui, drawn by the window renderer. Its
// loop sleeps until input arrives or a frame asked for a repaint, so an idle
// window costs almost no CPU. Its sizes are in points: they grow with the
// monitor's content scale, and follow it to another monitor.

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "app/clipboard.hpp"
#include "shell/window_renderer.hpp"

namespace zuna::desktop {

struct App;

inline constexpr const char* kWindowTitle = "Zarvel";
inline constexpr int kWindowWidth = 900;
inline constexpr int kWindowHeight = 760;
inline constexpr int kWindowMinWidth = 620;
inline constexpr int kWindowMinHeight = 480;

// Builds the App once the window exists, before the first frame.
using AppCreator = std::function<std::unique_ptr<App>(Clipboard& clipboard)>;

struct WindowOptions {
  RendererOptions renderer;
  // Fails as a machine does on which no window can be made.
  bool refuse_window = false;
};

// Runs until the window has closed for good. The error is the toolkit's
// description of why no window could be opened or drawn into.
std::expected<void, std::string> run_main_window(const AppCreator& create_app, const WindowOptions& options = {});

}  // namespace zuna::desktop
