#pragma once
// How an action reports on the two lines of the status line, so that they
// never contradict each other: an action's report replaces the notice an
// earlier run of the same action left on the other line (a success clears
// its earlier failure, a failure its earlier success). Notices of other
// actions stay where they are.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zuna::desktop {

struct App;

// The action that wrote a line, and what it wrote: the line is still that
// action's only while it holds exactly that text.
struct NoticeOwner {
  std::string_view action;  // a name with static storage, one per action
  std::string text;
};

// One run's report: the information line, the error line, or both (a
// summary and the error that stopped the run). A line given none keeps
// its text unless an earlier run of `action` wrote it and the other line
// is written now.
void report_notices(App& app, std::string_view action, std::optional<std::string> info,
                    std::optional<std::string> error);

inline void report_info(App& app, std::string_view action, std::string text) {
  report_notices(app, action, std::move(text), std::nullopt);
}
inline void report_error(App& app, std::string_view action, std::string text) {
  report_notices(app, action, std::nullopt, std::move(text));
}

}  // namespace zuna::desktop
