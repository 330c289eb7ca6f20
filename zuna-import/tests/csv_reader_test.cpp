#include <gtest/gtest.h>

#include <sstream>

#include "import_test_support.hpp"
#include "windows1254.hpp"
#include "zuna/import/csv_reader.hpp"

namespace zuna {
namespace {
using namespace std::string_view_literals;

using test::Texts;
using Strings = std::vector<std::string>;

constexpr std::string_view kAnsiWarning =
    "Dosya Windows-1254 (Türkçe ANSI) olarak okundu; Türkçe harfleri önizlemede kontrol edin.";

ImportOutcome read_ok(std::string_view csv, const ImportLimits& limits = {}) {
  auto result = import_csv(test::as_bytes(csv), limits);
  EXPECT_TRUE(result.has_value()) << testing::PrintToString(csv) << ": " << result.error().message();
  return result ? std::move(*result) : ImportOutcome{};
}

VaultError read_error(std::string_view csv, const ImportLimits& limits = {}) {
  auto result = import_csv(test::as_bytes(csv), limits);
  EXPECT_FALSE(result.has_value()) << testing::PrintToString(csv);
  return result ? VaultError::not_found() : result.error();
}

TEST(CsvReader, DelimiterComesFromTheFirstLine) {
  // The first line is an unrecognised header; the data row splits into five
  // fields only with the delimiter the first line chose.
  struct Case {
    std::string_view csv;
    std::string_view why;
  };
  const Case cases[] = {
      {"x,y;z,w;v\na,b,c,d,e\n", "two commas, two semicolons: comma"},
      {"x\ty,z\na,b,c,d,e\n", "one tab, one comma: comma"},
      {"x\ty\tz;w\na\tb\tc\td\te\n", "two tabs, one semicolon: tab"},
      {"\"x,y\";z;w\na;b;c;d;e\n", "a quoted comma counts: semicolon"},
      {"x;y\r\na;b;c;d;e\r\n", "CR LF ends the first line"},
      {"\na,b,c,d,e\n", "an empty first line is the header: comma"},
      {"x\t;\t\na\tb\tc\td\te", "tabs outnumber semicolons"},
  };
  for (const Case& c : cases) {
    const ImportOutcome outcome = read_ok(c.csv);
    EXPECT_EQ(test::row_texts(outcome), (Texts{{"a", "b", "c", "d", "e"}})) << c.why;
    EXPECT_EQ(outcome.warnings, Strings{std::string(test::kPositional)}) << c.why;
  }
  // Without a line feed the whole text is the first line; a lone CR still
  // ends a row.
  const ImportOutcome lone_cr = read_ok("x;y\ra,b,c,d,e,f,g");
  EXPECT_EQ(test::row_texts(lone_cr), (Texts{{"a", "b", "c", "d", "e"}}));
  EXPECT_EQ(lone_cr.warnings.back(), "Satır 2: 5'ten fazla kolon (7) — ilk 5 alındı");
}

TEST(CsvReader, QuotesAndBlankFields) {
  struct Case {
    std::string_view field;
    std::string_view text;
  };
  const Case cases[] = {
      {"\"a\"\"b\"", "a\"b"},
      {"\"ab\"cd", "abcd"},
      {" \"ab\"", " \"ab\""},
      {"a\"b\"", "a\"b\""},
      // A quote that opens nothing is a stored byte and counts as content.
      {" \"", " \""},
      {"\"\" \"", " \""},
      {"\"a,b\r\nc\"", "a,b\r\nc"},
      {"\"\"", ""},
      {"\"  \t\"", ""},
      {" \t ", ""},
      {"\"\r\n\"", ""},
      {"\"\"\"\"", "\""},
      {"\xC2\xA0", "\xC2\xA0"},  // a no-break space is text
      {"  a  ", "  a  "},
  };
  for (const Case& c : cases) {
    std::string csv = "-\n";
    csv += c.field;
    csv += ",x,x,x,x\n";
    const ImportOutcome outcome = read_ok(csv);
    ASSERT_EQ(outcome.rows.size(), 1u) << testing::PrintToString(c.field);
    EXPECT_EQ(outcome.rows[0].taxpayer_name, c.text) << testing::PrintToString(c.field);
  }
  // An open quote at the end is closed by the end of the text.
  EXPECT_EQ(test::row_texts(read_ok("-\na,b,c,d,\"e\nf")), (Texts{{"a", "b", "c", "d", "e\nf"}}));
}

TEST(CsvReader, LineEndsAndBlankRows) {
  const ImportOutcome outcome = read_ok("-\na,b,c,d,e\r\nf,g,h,i,j\rk,l,m,n,o\n\rp,q,r,s,t\n\n , ,\n");
  EXPECT_EQ(test::row_texts(outcome), (Texts{{"a", "b", "c", "d", "e"},
                                             {"f", "g", "h", "i", "j"},
                                             {"k", "l", "m", "n", "o"},
                                             {"p", "q", "r", "s", "t"}}));
  // LF CR, the empty line and the line of blanks.
  EXPECT_EQ(outcome.skipped, 3u);

  for (std::string_view empty : {""sv, "\xEF\xBB\xBF"sv, "\"\""sv}) {
    const ImportOutcome nothing = read_ok(empty);
    EXPECT_TRUE(nothing.rows.empty());
    EXPECT_TRUE(nothing.warnings.empty()) << testing::PrintToString(empty);
    EXPECT_EQ(nothing.skipped, 0u);
  }
}

TEST(CsvReader, HeaderModeReadsUtf8WithByteOrderMark) {
  const ImportOutcome outcome =
      read_ok("\xEF\xBB\xBFMükellef Adı;Vergi Kimlik No;Kullanıcı Kodu;Şifre;Açıklama\r\n"
              "Öz Ağaç Ltd. Şti.;123456789;12345678;\"gizli;\"\"parola\";\"çok\r\nsatırlı\"\r\n");
  EXPECT_EQ(test::row_texts(outcome),
            (Texts{{"Öz Ağaç Ltd. Şti.", "0123456789", "12345678", "gizli;\"parola", "çok\r\nsatırlı"}}));
  EXPECT_EQ(outcome.warnings, Strings{"1 satırda VKN 9 haneliydi, başına 0 eklendi"});
}

TEST(CsvReader, InvalidUtf8IsReadAsWindows1254) {
  const ImportOutcome outcome = read_ok("\xEF\xBB\xBF" "Ad;VKN;\xDE" "ifre\n\xD0\xDD\xDE\xF0\xFD\xFE\x80\x81;1;p\xFE\n");
  EXPECT_EQ(test::row_texts(outcome), (Texts{{"ĞİŞğış€\u0081", "1", "", "pş", ""}}));
  EXPECT_EQ(outcome.warnings, (Strings{std::string(kAnsiWarning),
                                       "Başlıkta bulunamayan alanlar: kullanıcı — bu alanlar boş bırakıldı"}));
  // The note comes first even when no rows result.
  const ImportOutcome lone = read_ok("\xFD");
  EXPECT_TRUE(lone.rows.empty());
  EXPECT_EQ(lone.warnings.front(), kAnsiWarning);
}

TEST(CsvReader, Windows1254TableMatchesTheCodePage) {
  std::istringstream table(test::read_data_file("windows1254.txt"));
  std::string line;
  int checked = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto byte = static_cast<std::uint8_t>(std::stoul(line.substr(0, 2), nullptr, 16));
    const auto cp = static_cast<char32_t>(std::stoul(line.substr(3), nullptr, 16));
    EXPECT_EQ(windows1254_code_point(byte), cp) << line;
    ++checked;
  }
  EXPECT_EQ(checked, 256);
}

TEST(CsvReader, LimitsAtTheirEdges) {
  const ImportLimits limits;
  // Rows: the header and 999 data rows; a blank line counts as a row.
  std::string rows = "Ad,VKN\n";
  for (int i = 0; i < 999; ++i) rows += "a,1\n";
  EXPECT_EQ(read_ok(rows).rows.size(), 999u);
  EXPECT_EQ(read_error(rows + "\n"), test::limit("csv satırı", 1000, 1001));
  EXPECT_EQ(read_error(rows + "a,1"), test::limit("csv satırı", 1000, 1001));

  // Fields of one row.
  std::string fields = "Ad,VKN\n";
  for (int i = 0; i < 999; ++i) fields += "x,";
  EXPECT_EQ(read_ok(fields + "x\n").rows.size(), 1u);
  EXPECT_EQ(read_error(fields + "x,x\n"), test::limit("csv satır başına alan", 1000, 1001));
  EXPECT_EQ(read_error(fields + "x,\n"), test::limit("csv satır başına alan", 1000, 1001));

  // Bytes of one field, quotes not counted, a doubled quote counted once.
  const std::string field(254, 'f');
  EXPECT_EQ(read_ok("Ad,VKN\n\"" + field + "\"\"x\",1\n").rows[0].taxpayer_name.size(), 256u);
  EXPECT_EQ(read_error("Ad,VKN\n" + field + "xyz,1\n"), test::limit("csv alan baytı", 256, 257));

  // Total stored bytes: delimiters and line breaks are not stored.
  ImportLimits small;
  small.max_total_chars = 10;
  EXPECT_EQ(read_ok("Ad,VKN\nab,cde\n", small).rows.size(), 1u);
  EXPECT_EQ(read_error("Ad,VKN\nab,cdef\n", small), test::limit("csv toplam karakter", 10, 11));
  // A field of blanks is stored before it turns out empty.
  EXPECT_EQ(read_error("Ad,VKN\n      \n", small), test::limit("csv toplam karakter", 10, 11));
  // Of two limits the field's is checked first for the same byte.
  small.max_field_bytes = 3;
  EXPECT_EQ(read_error("AdVKN,", small), test::limit("csv alan baytı", 3, 4));

  // Input length, byte order mark included.
  ImportLimits tiny;
  tiny.max_input_bytes = 10;
  EXPECT_TRUE(import_csv(test::as_bytes("Ad,VKN\na,1"), tiny).has_value());
  EXPECT_EQ(read_error("\xEF\xBB\xBF" "Ad,VKN\na", tiny), test::limit("csv girdi baytı", 10, 11));
}

}  // namespace
}  // namespace zuna
