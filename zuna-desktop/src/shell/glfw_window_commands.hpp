#pragma once
// The App's window commands on the GLFW window.

#include <functional>

#include "app/window_commands.hpp"

struct GLFWwindow;

namespace zuna::desktop {

class GlfwWindowCommands final : public WindowCommands {
 public:
  // `repaint` asks the loop for the next frame without waiting.
  GlfwWindowCommands(GLFWwindow* window, std::function<void()> repaint)
      : window_(window), repaint_(std::move(repaint)) {}

  std::optional<WindowPosition> outer_position() override;
  void hide() override;
  void show_at(WindowPosition position) override;
  void focus() override;
  void request_attention() override;
  void request_repaint() override;
  bool close_pressed() override;
  void cancel_close() override;
  void close() override;

 private:
  GLFWwindow* window_;
  std::function<void()> repaint_;
};

}  // namespace zuna::desktop
