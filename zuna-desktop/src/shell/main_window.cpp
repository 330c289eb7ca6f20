#include "shell/main_window.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cmath>
#include <future>
#include <optional>
#include <utility>

#include "app/app.hpp"
#include "app/app_exit.hpp"
#include "app/tray_actions.hpp"
#include "files/appearance_prefs.hpp"
#include "files/data_folder.hpp"
#include "platform/font_files.hpp"
#include "shell/frame.hpp"
#include "shell/glfw_window_commands.hpp"
#include "shell/repeated_frame.hpp"
#include "shell/scale_shortcuts.hpp"
#include "shell/window_clipboard.hpp"
#include "shell/window_icon.hpp"
#include "shell/window_visibility.hpp"
#include "ui/allocator.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/text_fields.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

std::string last_glfw_error = "GLFW";

void remember_glfw_error(int, const char* description) { last_glfw_error = description ? description : "GLFW"; }

// Frames drawn after input without waiting, so that hover and click states
// settle before the loop sleeps again.
constexpr int kSettleFrames = 2;
int frames_to_settle = kSettleFrames;

// Each family's first readable file.
UiFontBytes read_ui_font_files() {
  const UiFontFiles files = ui_font_files();
  FileSystem& system = system_file_system();
  return {read_first_font(system, files.proportional), read_first_font(system, files.strong),
          read_first_font(system, files.monospace)};
}

// Input or a change of the window since the last frame: it is presented
// even when it paints what the last one did.
bool must_present = true;

void note_input() {
  frames_to_settle = kSettleFrames;
  must_present = true;
}
void on_cursor(GLFWwindow*, double, double) { note_input(); }
void on_mouse_button(GLFWwindow*, int, int, int) { note_input(); }
void on_scroll(GLFWwindow*, double, double) { note_input(); }
void on_key(GLFWwindow*, int, int, int, int) { note_input(); }
void on_char(GLFWwindow*, unsigned int) { note_input(); }
void on_focus(GLFWwindow*, int) { note_input(); }
void on_enter(GLFWwindow*, int) { note_input(); }
void on_size(GLFWwindow*, int, int) { note_input(); }
void on_refresh(GLFWwindow*) { note_input(); }

// Window sizes are in screen coordinates, which are pixels on Windows and
// X11: the minimum grows with the display's scale.
void set_size_limits(GLFWwindow* window) {
  const float scale = display_scale();
  glfwSetWindowSizeLimits(window, static_cast<int>(std::lround(kWindowMinWidth * scale)),
                          static_cast<int>(std::lround(kWindowMinHeight * scale)), GLFW_DONT_CARE, GLFW_DONT_CARE);
}

// The window moved to a monitor of another scale, or the scale of its
// monitor was changed: the style and the fonts follow at the next frame;
// the system resizes the window itself.
void on_content_scale(GLFWwindow* window, float x_scale, float) {
  if (set_display_scale(x_scale)) set_size_limits(window);
  note_input();
}

void watch_input(GLFWwindow* window) {
  // Set before the ImGui backend installs its own, which call these on.
  glfwSetCursorPosCallback(window, on_cursor);
  glfwSetMouseButtonCallback(window, on_mouse_button);
  glfwSetScrollCallback(window, on_scroll);
  glfwSetKeyCallback(window, on_key);
  glfwSetCharCallback(window, on_char);
  glfwSetWindowFocusCallback(window, on_focus);
  glfwSetCursorEnterCallback(window, on_enter);
  glfwSetFramebufferSizeCallback(window, on_size);
  glfwSetWindowRefreshCallback(window, on_refresh);
  glfwSetWindowContentScaleCallback(window, on_content_scale);
}

// Hidden to the tray or minimised: nothing of the window can be seen.
bool out_of_sight(GLFWwindow* window, const App& app) {
  return hidden_to_tray(app) || glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE ||
         glfwGetWindowAttrib(window, GLFW_VISIBLE) == GLFW_FALSE;
}

void draw_frame(GLFWwindow* window, WindowRenderer& renderer, App& app, FrameState& state,
                RepeatedFrameDetector& repeated) {
  if (out_of_sight(window, app)) {
    state.repaint.clear();
    FrameContext frame(state);
    update_unseen_frame(app, frame);
    // The first frame seen again is presented, repeated or not.
    must_present = true;
    return;
  }
  state.window_focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
  // A new text or display scale is baked before the frame that uses it.
  if (refresh_ui_fonts()) {
    renderer.reload_fonts();
    must_present = true;
  }
  renderer.new_frame();
  ImGui::NewFrame();
  state.repaint.clear();
  FrameContext frame(state);
  update_frame(app, frame);
  ImGui::Render();
  // The renderer holds the atlas's texture now; its pixels need not stay
  // in memory as well.
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (atlas.TexPixelsAlpha8 != nullptr || atlas.TexPixelsRGBA32 != nullptr) atlas.ClearTexData();
  // The frame changed the scale: it was drawn with the old fonts, so the
  // next one, with the new, follows at once in its place.
  if (ui_fonts_stale()) {
    note_input();
    return;
  }
  // The timers tick every half second; most such frames change nothing.
  const bool repeated_frame = repeated.same_as_last(*ImGui::GetDrawData());
  if (repeated_frame && !must_present) return;
  must_present = false;
  // The page background of the theme this frame was drawn in, so that a
  // grown window shows no other colour before the panels fill it.
  renderer.present(*ImGui::GetDrawData(), ImGui::ColorConvertU32ToFloat4(tone_colour(Tone::PanelBackground)));
}

// The fonts are baked on a thread of their own while the window is made,
// for the scale it will most likely open at: the stored text scale on the
// primary monitor. Another scale is baked again before the first frame.
class EarlyFonts {
 public:
  EarlyFonts() {
    install_wiping_allocator();
    set_ui_font_bytes(read_ui_font_files());
    float x_scale = 1.0f, y_scale = 1.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorContentScale(monitor, &x_scale, &y_scale);
    const std::uint32_t percent = load_scale_pref(system_file_system(), data_folder() / kPrefsFileName);
    const float expected = static_cast<float>(percent) / 100.0f * x_scale;
    atlas_ = std::async(std::launch::async, [expected] {
      auto* atlas = IM_NEW(ImFontAtlas)();
      bake_ui_fonts(*atlas, expected);
      // The texture's pixels as the renderer takes them.
      unsigned char* pixels = nullptr;
      int width = 0, height = 0;
      atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
      return atlas;
    });
  }
  EarlyFonts(const EarlyFonts&) = delete;
  EarlyFonts& operator=(const EarlyFonts&) = delete;
  ~EarlyFonts() {
    if (atlas_.valid()) delete_atlas(atlas_.get());
  }

  static void delete_atlas(ImFontAtlas* atlas) {
    forget_ui_fonts();
    IM_DELETE(atlas);
  }

  // Waits for the fonts; the atlas is the caller's from then on.
  ImFontAtlas* take() { return atlas_.get(); }

 private:
  std::future<ImFontAtlas*> atlas_;
};

GLFWwindow* open_window(const WindowOptions& options) {
  if (options.refuse_window) {
    last_glfw_error = "the window was refused";
    return nullptr;
  }
  set_renderer_window_hints();
  // The size in points: pixels times the monitor's content scale.
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  return glfwCreateWindow(kWindowWidth, kWindowHeight, kWindowTitle, nullptr, nullptr);
}

}  // namespace

std::expected<void, std::string> run_main_window(const AppCreator& create_app, const WindowOptions& options) {
  glfwSetErrorCallback(remember_glfw_error);
  if (!glfwInit()) return std::unexpected(last_glfw_error);
  EarlyFonts early_fonts;
  GLFWwindow* window = open_window(options);
  if (window == nullptr) {
    glfwTerminate();
    return std::unexpected(last_glfw_error);
  }
  float x_scale = 1.0f, y_scale = 1.0f;
  glfwGetWindowContentScale(window, &x_scale, &y_scale);
  set_display_scale(x_scale);
  set_size_limits(window);
  GLFWimage icon{kIconSize, kIconSize, const_cast<unsigned char*>(window_icon_pixels().data())};
  glfwSetWindowIcon(window, 1, &icon);
  watch_input(window);

  IMGUI_CHECKVERSION();
  // No toolkit context exists while the fonts are baked; its memory, the
  // fonts' too, is wiped when freed.
  const std::unique_ptr<ImFontAtlas, void (*)(ImFontAtlas*)> atlas(early_fonts.take(), EarlyFonts::delete_atlas);
  ImGui::CreateContext(atlas.get());
  ImGui::GetIO().IniFilename = nullptr;
  auto renderer = make_window_renderer(window, options.renderer);
  if (!renderer) {
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return std::unexpected(renderer.error());
  }

  std::optional<std::string> failure;
  {
    const std::unique_ptr<Clipboard> clipboard = make_window_clipboard(window);
    std::unique_ptr<App> app = create_app(*clipboard);
    app->services.forget_text_edit_state = forget_text_edit_state;
    GlfwWindowCommands commands(window, note_input);
    app->services.window = &commands;
    bool exited = false;
    const auto exit_once = [&] {
      if (!std::exchange(exited, true)) on_app_exit(*app);
    };
    on_session_end(window, exit_once);
    // The first fonts are baked for the App's own text scale.
    apply_zoom(*app);
    FrameState state;
    RepeatedFrameDetector repeated;
    // The frame sees the close button first: with a tray icon it hides the
    // window instead.
    for (;;) {
      draw_frame(window, **renderer, *app, state, repeated);
      // A lost device that could not be made again ends the program as a
      // window that could not be drawn into does.
      if ((failure = (*renderer)->failure())) break;
      if ((*renderer)->take_lost_frame()) note_input();
      if (glfwWindowShouldClose(window)) break;
      if (frames_to_settle > 0) {
        --frames_to_settle;
        glfwPollEvents();
      } else if (auto wait = state.repaint.wait_time(RepaintSchedule::Clock::now())) {
        glfwWaitEventsTimeout(wait->count());
      } else {
        glfwWaitEvents();
      }
    }
    exit_once();
    on_session_end(window, nullptr);
    // The App is released before the window it writes to.
  }

  renderer->reset();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
  if (failure) return std::unexpected(std::move(*failure));
  return {};
}

}  // namespace zuna::desktop
