/*
 * Writes the information and error lines and remembers the action and text behind each, so that a
 * later run can tell whether a line is still its own.
 */
#include "app/action_notices.hpp"

#include "app/app.hpp"

namespace zuna::desktop {
namespace {

bool left_by(const NoticeOwner& owner, std::string_view action, const std::string& line) {
  // Other code assigns the lines directly and leaves the owner as it was; comparing the text is
  // what reveals that.
  return !line.empty() && owner.action == action && owner.text == line;
}

void write_line(std::string& line, NoticeOwner& owner, std::string_view action, std::string text) {
  line = std::move(text);
  // `text` is spent by the move above, so the owner copies from the line.
  owner = {action, line};
}

}  // namespace

void report_notices(App& app, std::string_view action, std::optional<std::string> info,
                    std::optional<std::string> error) {
  if (info && !error && left_by(app.error_owner, action, app.error_text)) app.error_text.clear();
  if (error && !info && left_by(app.info_owner, action, app.info_text)) app.info_text.clear();
  if (info) write_line(app.info_text, app.info_owner, action, std::move(*info));
  if (error) write_line(app.error_text, app.error_owner, action, std::move(*error));
}

}  // namespace zuna::desktop
