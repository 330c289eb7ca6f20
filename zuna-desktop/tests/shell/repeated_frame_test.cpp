/*
 * Checks that the detector tells a frame that paints the same as the one before from a frame with
 * new content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/repeated_frame.hpp"
#include "support/ui_driver.hpp"

namespace zuna::desktop {
namespace {

using testing::UiDriver;

TEST(RepeatedFrames, AreToldFromFramesThatPaintSomethingNew) {
  std::string text = "Panodaki şifre temizlendi.";
  // The text is captured by reference, so assigning to it changes what the next frame paints.
  UiDriver ui([&] { testing::in_test_window([&] { ImGui::TextUnformatted(text.c_str()); }); });
  RepeatedFrameDetector repeated;
  std::vector<bool> same;
  const auto frame = [&] {
    ui.frame();
    same.push_back(repeated.same_as_last(*ImGui::GetDrawData()));
  };
  frame();
  frame();
  text = "Zuna kilitlendi.";
  frame();
  frame();
  ui.move_mouse_to(ImVec2(10.0f, 10.0f));
  same.push_back(repeated.same_as_last(*ImGui::GetDrawData()));
  // The first frame has nothing to be compared with, and the third has the new text. Moving the
  // mouse paints nothing new, so the last is a repeat.
  EXPECT_EQ(same, (std::vector<bool>{false, true, false, true, true}));
}

}  // namespace
}  // namespace zuna::desktop
