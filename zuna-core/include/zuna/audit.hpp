#pragma once
// The audit log: who did what, as JSON Lines and as an HTML report.
// Audit texts never hold a password, so they are plain strings.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "zuna/clock.hpp"
#include "zuna/error.hpp"

namespace zuna {

struct AuditEvent {
  std::int64_t at = 0;  // Unix seconds (UTC)
  std::string actor;
  std::string action;
  std::string target;
  friend bool operator==(const AuditEvent&, const AuditEvent&) = default;
};

// The events in the order recorded, oldest first, never more than
// kCapacity: appending past it drops the oldest.
class AuditLog {
 public:
  static constexpr std::size_t kCapacity = 5000;

  void append(AuditEvent event);

  std::size_t size() const noexcept { return events_.size(); }
  bool empty() const noexcept { return events_.empty(); }
  const AuditEvent& operator[](std::size_t i) const { return events_[i]; }
  auto begin() const noexcept { return events_.begin(); }
  auto end() const noexcept { return events_.end(); }

  friend bool operator==(const AuditLog&, const AuditLog&) = default;

 private:
  std::deque<AuditEvent> events_;
};

// Reads JSON Lines; blank lines are skipped. The first damaged line fails
// the whole text with InvalidFormat "denetim satırı: <reader's message>".
Result<AuditLog> parse_audit_log(std::string_view text);

// Appends an event stamped with the clock's current Unix seconds.
void record_audit_event(AuditLog& log, std::string_view actor, std::string_view action, std::string_view target,
                        const Clock& clock = system_clock());

// One compact object per event, each ended by LF; an empty log is "".
std::string audit_log_to_jsonl(const AuditLog& log);

// Replaces " & ' < > with their entities, in one pass.
std::string html_escape(std::string_view text);

// The whole report, newest event first, generated at the clock's time. The
// caller picks the taker's name when nobody is signed in.
std::string audit_report_html(const AuditLog& log, std::string_view taker, const Clock& clock = system_clock());

}  // namespace zuna
