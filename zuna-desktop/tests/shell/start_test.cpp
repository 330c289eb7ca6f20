/*
 * Checks the start when no window can be opened: the run ends with an error before the app is
 * created, and that error is then reported both in a message and on standard error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "shell/app_main.hpp"
#include "shell/main_window.hpp"

namespace zuna::desktop {
namespace {

struct Message {
  std::string caption;
  std::string text;
};

TEST(NoWindow, ShowsTheTurkishMessageWithTheReasonAndExitsWithOne) {
  bool app_created = false;
  WindowOptions options;
  options.refuse_window = true;
  const auto ran = run_main_window(
      [&](Clipboard&) {
        // Reached only if a window was made, so the flag staying false proves the order.
        app_created = true;
        return std::unique_ptr<App>();
      },
      options);
  ASSERT_FALSE(ran);
  EXPECT_FALSE(ran.error().empty());
  EXPECT_FALSE(app_created);

  std::vector<Message> shown;
  ::testing::internal::CaptureStderr();
  const int status = report_no_window(ran.error(), [&](std::string_view caption, std::string_view text) {
    // The views are copied into strings, so the checks don't depend on the text outliving the
    // call.
    shown.push_back({std::string(caption), std::string(text)});
  });
  const std::string error_output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Zarvel");
  EXPECT_EQ(shown[0].text, std::string(kNoWindowText) + "\n\nAyrıntı: " + ran.error());
  EXPECT_EQ(error_output, "Error: " + ran.error() + "\n");
}

}  // namespace
}  // namespace zuna::desktop
