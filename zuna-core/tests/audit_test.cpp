/*
 * Checks the audit log from both ends: reading and writing it as JSON lines, and rendering it as
 * an HTML report. Events enter a log through parse_audit_log, append or record_audit_event, and
 * results are compared as whole logs, as exact text, or by searching the HTML for a finished table
 * row. Time comes from a FixedClock or from the events themselves, so no outcome depends on when
 * the tests run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "zuna/audit.hpp"

namespace zuna {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Monotonic time stands still at zero, so this clock suits only code that reads the wall time.
struct FixedClock final : Clock {
  explicit FixedClock(std::int64_t t) : at(t) {}
  std::int64_t unix_seconds() const override { return at; }
  std::chrono::nanoseconds monotonic() const override { return {}; }
  std::int64_t at;
};

// Binary mode keeps the bytes as stored, since the golden comparison is exact. A file that cannot
// be opened gives an empty string, not an error, so the caller has to check for that.
std::string read_data_file(const std::string& name) {
  std::ifstream in(std::string(ZUNA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

AuditLog log_of(const std::vector<AuditEvent>& events) {
  AuditLog log;
  for (const AuditEvent& e : events) log.append(e);
  return log;
}

std::vector<AuditEvent> events_of(const AuditLog& log) { return {log.begin(), log.end()}; }

// Returns the line without its line break, so each case picks LF, CRLF or none.
std::string event_line(std::int64_t at) {
  return "{\"at\":" + std::to_string(at) + ",\"actor\":\"a\",\"action\":\"unlock\",\"target\":\"\"}";
}

TEST(AuditLog, KeepsTheNewest5000) {
  std::string text;
  // 5003 lines numbered 0 to 5002 are three too many: 0, 1 and 2 drop out, which leaves 3 first
  // and 5002 last.
  for (int i = 0; i < 5003; ++i) text += event_line(i) + "\n";
  auto loaded = parse_audit_log(text);
  ASSERT_TRUE(loaded) << loaded.error().message();
  ASSERT_EQ(loaded->size(), 5000u);
  EXPECT_EQ((*loaded)[0].at, 3);
  EXPECT_EQ((*loaded)[4999].at, 5002);

  FixedClock clock(9000);
  AuditLog log;
  // Exactly full with 0 to 4999, so one recorded event pushes out number 0. The new event takes
  // its time, 9000, from the clock.
  for (int i = 0; i < 5000; ++i) log.append(AuditEvent{i, "a", "lock", "manual"});
  record_audit_event(log, "Gül", "add", "Ayşe", clock);
  ASSERT_EQ(log.size(), 5000u);
  EXPECT_EQ(log[0].at, 1);
  EXPECT_EQ(log[4999], (AuditEvent{9000, "Gül", "add", "Ayşe"}));
}

TEST(AuditLog, ParseAcceptedForms) {
  const AuditEvent one{1, "a", "unlock", ""};
  const AuditEvent two{2, "a", "unlock", ""};
  struct Case {
    const char* name;
    std::string text;
    std::vector<AuditEvent> events;
  };
  // A line of nothing but Unicode white space counts as blank, although the same U+00A0 in front
  // of an object is refused in the next test. In the escapes case the target's two escapes are a
  // surrogate pair that must come out as the single character U+1F600.
  const Case cases[] = {
      {"empty text", "", {}},
      {"blank and white-space lines", "\n \n\t\r\n\n", {}},
      {"Unicode white space only", "\u00a0\u3000\u2028\u205f\u0085\n", {}},
      {"last line without LF", event_line(1) + "\n  \n" + event_line(2), {one, two}},
      {"CRLF", event_line(1) + "\r\n\r\n" + event_line(2) + "\r\n", {one, two}},
      {"JSON white space around", " \t" + event_line(1) + "\t \r", {one}},
      {"extra key", R"({"at":1,"extra":[1,{"x":null}],"actor":"a","action":"unlock","target":""})", {one}},
      {"any key order", R"({"target":"","action":"unlock","actor":"a","at":1})", {one}},
      {"array form", R"([1,"a","unlock",""])", {one}},
      {"escapes and extremes",
       std::string(R"({"at":-9223372036854775808,"actor":"\u011e\"","action":"x\ty","target":"\ud83d\ude00"})") +
           "\n" + R"([9223372036854775807,"Ş","",""])",
       {{kMin, "Ğ\"", "x\ty", "\U0001F600"}, {kMax, "Ş", "", ""}}},
  };
  for (const Case& c : cases) {
    auto log = parse_audit_log(c.text);
    ASSERT_TRUE(log) << c.name << ": " << log.error().message();
    EXPECT_EQ(events_of(*log), c.events) << c.name;
  }
}

TEST(AuditLog, ParseRefusesTheWholeTextAtTheFirstBadLine) {
  struct Case {
    std::string line;
    const char* message;
  };
  // 9223372036854775808 is one above the largest int64, so it is still an integer and gives an
  // invalid value, while 1.5 and the string "1" give an invalid type. A byte order mark is not
  // skipped either.
  const Case cases[] = {
      {R"({"at":1,"actor":"a","action":"b"})", "missing field `target`"},
      {R"({"at":"1","actor":"a","action":"b","target":"c"})",
       "invalid type: string, expected i64"},
      {R"({"at":1.5,"actor":"a","action":"b","target":"c"})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"at":9223372036854775808,"actor":"a","action":"b","target":"c"})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"at":1,"actor":7,"action":"b","target":"c"})",
       "invalid type: integer `7`, expected a string"},
      {R"({"at":1,"actor":"a","action":"b","target":"c","at":2})", "duplicate field `at`"},
      {R"({"at":1,"actor":"a","action":"b","target":"c"}{"at":1,"actor":"a","action":"b","target":"c"})",
       "trailing characters"},
      {R"([1,"a","b"])", "invalid length 3, expected struct AuditEvent with 4 elements"},
      {R"([1,"a","b","c","d"])", "trailing elements, expected struct AuditEvent with 4 elements"},
      {R"({"at":1,"actor":"a","action":"b","target":"c")", "EOF while parsing an object"},
      {"null", "invalid type: null, expected struct AuditEvent"},
      {"\xEF\xBB\xBF" + event_line(1), "expected value"},
      {"{\"at\":1,\"actor\":\"\xFF\",\"action\":\"b\",\"target\":\"c\"}", "invalid UTF-8 in string"},
      {"\u00a0" + event_line(1), "expected value"},
  };
  for (const Case& c : cases) {
    const std::string text = event_line(1) + "\n\n" + c.line + "\n" + event_line(2) + "\n";
    auto log = parse_audit_log(text);
    ASSERT_FALSE(log) << c.line;
    EXPECT_EQ(log.error().kind, ErrorKind::InvalidFormat) << c.line;
    // The reader's own description, then where in the line it stopped.
    EXPECT_TRUE(log.error().text.starts_with(std::string("denetim satırı: ") + c.message + " at line 1 column "))
        << c.line << "\n" << log.error().text;
  }
}

TEST(AuditLog, JsonLinesRoundTrip) {
  const AuditLog log = log_of({
      {-5, "Gül", "edit", "a\"b\nc"},
      {kMax, "x\\y", "t\tb\bf\fr\r", "\x01\x1f\x7f İ ş 😀"},
      {kMin, "", "", ""},
  });
  // Control characters with a short escape use it; 0x01 and 0x1f become four-digit escapes in
  // lowercase. 0x7f, Turkish letters and the emoji are written as they are.
  const std::string expected =
      "{\"at\":-5,\"actor\":\"Gül\",\"action\":\"edit\",\"target\":\"a\\\"b\\nc\"}\n"
      "{\"at\":9223372036854775807,\"actor\":\"x\\\\y\",\"action\":\"t\\tb\\bf\\fr\\r\","
      "\"target\":\"\\u0001\\u001f\x7f İ ş 😀\"}\n"
      "{\"at\":-9223372036854775808,\"actor\":\"\",\"action\":\"\",\"target\":\"\"}\n";
  const std::string text = audit_log_to_jsonl(log);
  EXPECT_EQ(text, expected);
  auto back = parse_audit_log(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, log);
  // No events means no text at all, not even a line break.
  EXPECT_EQ(audit_log_to_jsonl(AuditLog{}), "");
}

TEST(AuditReport, HtmlEscape) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  // An ampersand that already begins an entity is escaped again, so the page shows the text
  // exactly as it was given.
  const Case cases[] = {
      {R"(a<b & "c" 'd')", "a&lt;b &amp; &quot;c&quot; &#39;d&#39;"},
      {"&amp; &lt;", "&amp;amp; &amp;lt;"},
      {"<<>>", "&lt;&lt;&gt;&gt;"},
      {"Çağrı Öğüt", "Çağrı Öğüt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(html_escape(c.text), c.escaped) << c.text;
}

TEST(AuditReport, GoldenFiles) {
  const FixedClock generated(1740819907);  // 2025-03-01 09:05:07 UTC
  struct Case {
    const char* file;
    AuditLog log;
    std::string taker;
  };
  const Case cases[] = {
      {"audit_report_empty.html", AuditLog{}, "bilinmeyen"},
      {"audit_report_escaping.html",
       log_of({
           {1740819600, "Gül \"Başkan\" <yönetici>", "add-operator", "Ayşe & Çağrı 'Ortak'"},
           {-1, "İsmail", "<script>alert(\"x\")</script>", "Şirket &amp; Ltd. Şti. > Öğüt"},
           {253402300800, "ışık", "bridge-fill", "kayıt:1234567890"},
       }),
       "Çelik & \"Oğuz\" <b>"},
  };
  for (const Case& c : cases) {
    const std::string golden = read_data_file(c.file);
    ASSERT_FALSE(golden.empty()) << c.file;
    EXPECT_EQ(audit_report_html(c.log, c.taker, generated), golden) << c.file;
  }
}

TEST(AuditReport, TimeCellsInUtc) {
  struct Case {
    std::int64_t at;
    std::string_view cell;
  };
  // Negative times must round down to the earlier day: -86401 is one day and one second before
  // 1970, thus 23:59:59 on 30 December 1969. 1900 was not a leap year, so 1 March follows 28
  // February there.
  const Case cases[] = {
      {0, "1970-01-01 00:00:00"},
      {-1, "1969-12-31 23:59:59"},
      {-86401, "1969-12-30 23:59:59"},
      {951782400, "2000-02-29 00:00:00"},
      {1709164800, "2024-02-29 00:00:00"},
      {-2203891200, "1900-03-01 00:00:00"},
      {1740819907, "2025-03-01 09:05:07"},
      // Years 0000 to 9999 are shown as dates, anything beyond as seconds.
      {-62167219200, "0000-01-01 00:00:00"},
      {-62167219201, "-62167219201"},
      {253402300799, "9999-12-31 23:59:59"},
      {253402300800, "253402300800"},
      {kMin, "-9223372036854775808"},
      {kMax, "9223372036854775807"},
  };
  const FixedClock generated(0);
  for (const Case& c : cases) {
    const std::string html = audit_report_html(log_of({{c.at, "a", "b", "c"}}), "t", generated);
    const std::string row =
        "<tr><td class=\"ts\">" + std::string(c.cell) + "</td><td>a</td><td>b</td><td>c</td></tr>\n";
    EXPECT_NE(html.find(row), std::string::npos) << c.at;
  }
  // The creation time in the page follows the same rule as the cells: beyond year 9999 it is shown
  // in seconds.
  const std::string late = audit_report_html(AuditLog{}, "t", FixedClock(kMax));
  EXPECT_NE(late.find("Oluşturma: 9223372036854775807 UTC · "), std::string::npos);
}

}  // namespace
}  // namespace zuna
