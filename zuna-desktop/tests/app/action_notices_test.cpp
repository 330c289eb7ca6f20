/*
 * Checks what report_info, report_error and report_notices do to the App's two notice lines. Each
 * row sets up a state with `before`, runs `report` and gives the text expected on both lines
 * afterwards. One App serves all rows, so the loop resets it between them.
 */
#include "app/action_notices.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/app.hpp"
#include "support/app_fixture.hpp"

namespace zuna::desktop {
namespace {

using testing::AppTest;

constexpr std::string_view kVerify = "verify";
constexpr std::string_view kOther = "other";

TEST_F(AppTest, AReportReplacesOnlyWhatTheSameActionLeftOnTheOtherLine) {
  App app = make();
  struct Case {
    const char* what;
    std::function<void(App&)> before;
    std::function<void(App&)> report;
    std::string info, error;
  };
  const Case cases[] = {
      {"a failure clears the action's earlier success",
       [](App& a) { report_info(a, kVerify, "sağlam"); }, [](App& a) { report_error(a, kVerify, "bozuk"); }, "",
       "bozuk"},
      {"a success clears the action's earlier failure",
       [](App& a) { report_error(a, kVerify, "bozuk"); }, [](App& a) { report_info(a, kVerify, "sağlam"); },
       "sağlam", ""},
      {"another action's notice stays",
       [](App& a) { report_info(a, kOther, "başka"); }, [](App& a) { report_error(a, kVerify, "bozuk"); },
       "başka", "bozuk"},
      {"a notice written without a report stays",
       [](App& a) { a.error_text = "elle"; }, [](App& a) { report_info(a, kVerify, "sağlam"); }, "sağlam",
       "elle"},
      {"a line changed since the action wrote it is no longer the action's",
       [](App& a) {
         report_error(a, kVerify, "bozuk");
         // Written directly, not through a report, so the later success under the same key has to
         // leave this text standing.
         a.error_text = "kilitli";
       },
       [](App& a) { report_info(a, kVerify, "sağlam"); }, "sağlam", "kilitli"},
      {"a summary and its error are one report, even when the error repeats",
       [](App& a) { report_notices(a, kVerify, "1 eklendi", "disk dolu"); },
       [](App& a) { report_notices(a, kVerify, "2 eklendi", "disk dolu"); }, "2 eklendi", "disk dolu"},
      {"a repeated failure keeps its text",
       [](App& a) { report_error(a, kVerify, "bozuk"); }, [](App& a) { report_error(a, kVerify, "bozuk"); }, "",
       "bozuk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.info_text.clear();
    app.error_text.clear();
    // The owners are reset along with the texts, so that no row starts with an ownership left by
    // the row before.
    app.info_owner = {};
    app.error_owner = {};
    c.before(app);
    c.report(app);
    // Both lines are compared in every row, because a report can go wrong on the line it writes as
    // well as on the one it should clear or keep.
    EXPECT_EQ(app.info_text, c.info);
    EXPECT_EQ(app.error_text, c.error);
  }
}

}  // namespace
}  // namespace zuna::desktop
