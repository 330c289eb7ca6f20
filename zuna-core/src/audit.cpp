/*
 * Keeps a capped list of audit events and converts it between JSON Lines text, the in-memory
 * AuditLog and a printable HTML report. Parsing and recording both add events through
 * AuditLog::append, so the cap holds whichever way an event arrives. Serialising writes the log
 * front to back, the order in which parsing reads it, while the report walks it backwards to show
 * the last appended event on top. Event text is escaped on its way out, by the JSON writer for the
 * lines and by append_escaped for the HTML.
 */
#include "zuna/audit.hpp"

#include <array>

#include "record_json.hpp"
#include "zuna/civil_time.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/json_writer.hpp"
#include "zuna/text.hpp"

namespace zuna {

// Adds at the back and drops from the front, so a full log gives up its longest-held entry first.
void AuditLog::append(AuditEvent event) {
  events_.push_back(std::move(event));
  while (events_.size() > kCapacity) events_.pop_front();
}

namespace {

// Field 0 of kFields is the number; fields 1 to 3 go to texts[0] to texts[2]. The two arrays must
// stay in the same order: "action" is field 2 and so lands in texts[1], which is event.action.
json::ReadResult<AuditEvent> read_event(std::string_view line) {
  static constexpr std::array<std::string_view, 4> kFields = {"at", "actor", "action", "target"};
  json::Reader reader(line);
  AuditEvent event;
  std::string* const texts[] = {&event.actor, &event.action, &event.target};
  auto r = json::read_record(
      reader, "AuditEvent", kFields,
      [&](std::size_t i) -> json::ReadResult<void> {
        if (i > 0) return reader.read_string(*texts[i - 1]);
        return json::store(reader.read_i64(), event.at);
      },
      json::missing_field(reader, kFields));
  if (!r) return std::unexpected(r.error());
  if (auto f = reader.finish(); !f) return std::unexpected(f.error());
  return event;
}

// Years 0000 to 9999, where "%Y" stays four digits wide; a time outside
// them is shown as its number of seconds.
constexpr std::int64_t kFirstShownSecond = days_from_civil(0, 1, 1) * 86400;
// Midnight of the last day plus 86399 seconds is 23:59:59, so the whole of that day is inside the
// range.
constexpr std::int64_t kLastShownSecond = days_from_civil(9999, 12, 31) * 86400 + 86399;
// Pins both limits at compile time, so a change in days_from_civil cannot shift them unnoticed.
static_assert(kFirstShownSecond == -62167219200);
static_assert(kLastShownSecond == 253402300799);

// Fills the buffer from the right with the lowest digit each time, which leaves zeros in front: 7
// at width 2 gives "07". The value must not be negative and the width must not exceed the 4 bytes
// of the buffer; digits beyond the width are dropped.
void append_padded(std::string& out, std::int64_t value, int width) {
  char digits[4];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

// "%Y-%m-%d %H:%M:%S" in UTC.
void append_utc_time(std::string& out, std::int64_t at) {
  // Tested before the conversion, because append_padded would cut a longer year and cannot show a
  // negative one.
  if (at < kFirstShownSecond || at > kLastShownSecond) {
    json::write_int(out, at);
    return;
  }
  const CivilTime t = civil_from_unix(at);
  append_padded(out, t.year, 4);
  out.push_back('-');
  append_padded(out, t.month, 2);
  out.push_back('-');
  append_padded(out, t.day, 2);
  out.push_back(' ');
  append_padded(out, t.hour, 2);
  out.push_back(':');
  append_padded(out, t.minute, 2);
  out.push_back(':');
  append_padded(out, t.second, 2);
}

// Goes byte by byte, which suits UTF-8: every byte of a multi-byte character is 0x80 or above and
// matches no case. The input is read once, so the ampersand of an inserted entity is not escaped
// again.
void append_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '"': out.append("&quot;"); break;
      case '&': out.append("&amp;"); break;
      case '\'': out.append("&#39;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      default: out.push_back(c); break;
    }
  }
}

// Ends inside an open paragraph. audit_report_html adds the time, the taker and the count there,
// and kReportTableHead closes it.
constexpr std::string_view kReportHead =
    "<!doctype html>\n"
    "<html lang=\"tr\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>Zarvel — Denetim Raporu</title>\n"
    "<style>\n"
    "body{font-family:system-ui,sans-serif;max-width:860px;margin:2rem auto;color:#1c2430;padding:0 1rem}\n"
    "h1{font-size:1.4rem;border-bottom:3px solid #b98a2f;padding-bottom:.4rem}\n"
    "table{border-collapse:collapse;width:100%;margin-top:1rem;font-size:.85rem}\n"
    "th,td{border:1px solid #c8ccd4;padding:.35rem .5rem;text-align:left}\n"
    "th{background:#12161d;color:#fff}\n"
    "td.ts{font-family:ui-monospace,monospace;white-space:nowrap}\n"
    ".meta{color:#5a6472;font-size:.85rem}\n"
    ".note{border:1px solid #c8ccd4;border-left:4px solid #b98a2f;padding:.6rem .8rem;font-size:.85rem;"
    "margin-top:1rem}\n"
    "@media print{body{margin:0;max-width:none}}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>Zarvel — Denetim Raporu</h1>\n"
    "<p class=\"meta\">Oluşturma: ";

constexpr std::string_view kReportTableHead =
    "</p>\n"
    "<div class=\"note\">Bu rapor <strong>yalnız üstveri</strong> taşır: zaman, aktör, "
    "eylem ve hedef kimliği. Şifre, parola ve mükellef kimlik bilgisi içermez. Veri cihazdan "
    "ayrılmaz; sunucu ve kurtarma servisi yoktur.</div><table>\n"
    "<tr><th>Zaman (UTC)</th><th>Aktör</th><th>Eylem</th><th>Hedef</th></tr>\n";

constexpr std::string_view kReportTail = "</table>\n</body>\n</html>\n";

}  // namespace

// A single unreadable line fails the whole parse, while blank lines are skipped. Text with more
// than kCapacity events is no error: append keeps the last ones.
Result<AuditLog> parse_audit_log(std::string_view text) {
  AuditLog log;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // A length of npos runs to the end of the text, so a last line without a line feed is read as
    // well.
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    // A carriage return counts as part of the line break only when a line feed followed it.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (trim_unicode_white_space(line).empty()) continue;
    auto event = read_event(line);
    if (!event) return std::unexpected(VaultError::invalid_format("denetim satırı: " + event.error()));
    log.append(std::move(*event));
  }
  return log;
}

// Stamps the event with wall time and copies the three texts, so the caller's buffers may go away
// afterwards.
void record_audit_event(AuditLog& log, std::string_view actor, std::string_view action, std::string_view target,
                        const Clock& clock) {
  log.append(AuditEvent{clock.unix_seconds(), std::string(actor), std::string(action), std::string(target)});
}

// The key names must match kFields in read_event, or the log could not be read back. Every event
// ends in a line feed, the last one included, and an empty log gives an empty string.
std::string audit_log_to_jsonl(const AuditLog& log) {
  std::string out;
  for (const AuditEvent& e : log) {
    out.append("{\"at\":");
    json::write_int(out, e.at);
    out.append(",\"actor\":");
    json::write_string(out, e.actor);
    out.append(",\"action\":");
    json::write_string(out, e.action);
    out.append(",\"target\":");
    json::write_string(out, e.target);
    out.append("}\n");
  }
  return out;
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

std::string audit_report_html(const AuditLog& log, std::string_view taker, const Clock& clock) {
  std::string out(kReportHead);
  append_utc_time(out, clock.unix_seconds());
  out.append(" UTC · Raporu alan: ");
  append_escaped(out, taker);
  out.append(" · Kayıt sayısı: ");
  json::write_uint(out, log.size());
  out.append(kReportTableHead);
  // The iterator steps back before it is read, so end() is never dereferenced and an empty log
  // produces no rows.
  for (auto it = log.end(); it != log.begin();) {
    const AuditEvent& e = *--it;
    out.append("<tr><td class=\"ts\">");
    append_utc_time(out, e.at);
    out.append("</td><td>");
    append_escaped(out, e.actor);
    out.append("</td><td>");
    append_escaped(out, e.action);
    out.append("</td><td>");
    append_escaped(out, e.target);
    out.append("</td></tr>\n");
  }
  out.append(kReportTail);
  return out;
}

}  // namespace zuna
