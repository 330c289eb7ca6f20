#include "shell/main_window.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <utility>

#include "app/app.hpp"
#include "app/app_exit.hpp"
#include "files/appearance_prefs.hpp"
#include "shell/font_files.hpp"
#include "shell/frame.hpp"
#include "shell/glfw_window_commands.hpp"
#include "shell/repeated_frame.hpp"
#include "shell/window_clipboard.hpp"
#include "shell/window_icon.hpp"
#include "shell/window_visibility.hpp"
#include "ui/allocator.hpp"
#include "ui/fonts.hpp"
#include "ui/text_fields.hpp"

namespace zuna::desktop {
namespace {

std::string last_glfw_error = "GLFW";

void remember_glfw_error(int, const char* description) { last_glfw_error = description ? description : "GLFW"; }

// Frames drawn after input without waiting, so that hover and click states
// settle before the loop sleeps again.
constexpr int kSettleFrames = 2;
int frames_to_settle = kSettleFrames;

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
}

void draw_frame(GLFWwindow* window, App& app, FrameState& state, RepeatedFrameDetector& repeated) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  state.repaint.clear();
  FrameContext frame(state);
  update_frame(app, frame);
  ImGui::Render();
  // The timers tick every half second; most such frames change nothing.
  const bool repeated_frame = repeated.same_as_last(*ImGui::GetDrawData());
  if (repeated_frame && !must_present) return;
  must_present = false;
  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  // The light panel background.
  glClearColor(0xEE / 255.0f, 0xF2 / 255.0f, 0xF8 / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glfwSwapBuffers(window);
}

}  // namespace

std::expected<void, std::string> run_main_window(const AppCreator& create_app) {
  glfwSetErrorCallback(remember_glfw_error);
  if (!glfwInit()) return std::unexpected(last_glfw_error);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  GLFWwindow* window = glfwCreateWindow(kWindowWidth, kWindowHeight, kWindowTitle, nullptr, nullptr);
  if (window == nullptr) {
    glfwTerminate();
    return std::unexpected(last_glfw_error);
  }
  glfwSetWindowSizeLimits(window, kWindowMinWidth, kWindowMinHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
  GLFWimage icon{kIconSize, kIconSize, const_cast<unsigned char*>(window_icon_pixels().data())};
  glfwSetWindowIcon(window, 1, &icon);
  glfwMakeContextCurrent(window);
  watch_input(window);

  IMGUI_CHECKVERSION();
  // Before the toolkit allocates anything: its memory is wiped when freed.
  install_wiping_allocator();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  add_ui_fonts(*io.Fonts, kScaleSteps, read_ui_font_files());
  io.Fonts->Build();
  finish_ui_fonts();
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 130");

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
    FrameState state;
    RepeatedFrameDetector repeated;
    // The frame sees the close button first: with a tray icon it hides the
    // window instead.
    for (;;) {
      draw_frame(window, *app, state, repeated);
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

  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
  return {};
}

}  // namespace zuna::desktop
