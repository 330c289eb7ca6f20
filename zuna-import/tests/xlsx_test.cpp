/*
 * Checks what import_xlsx makes of well-formed workbooks: cell text, zero padding from number
 * formats, column placement, header handling and the choice of worksheet. Sheets are assembled
 * from XML fragments by the testkit, wrapped into an archive, and read through read_ok or
 * read_error. Results are compared as five texts per data row, together with the warnings and the
 * count of skipped rows where these matter. Cells refer to shared strings and styles by zero-based
 * index, so the order of entries in those fixtures decides what the expected values are.
 */
#include <gtest/gtest.h>

#include "import_test_support.hpp"
#include "workbook_builder.hpp"
#include "zip_writer.hpp"
#include "zuna/import/xlsx.hpp"

namespace zuna {
namespace {

using test::Texts;
using Strings = std::vector<std::string>;
using zuna::testkit::inline_row;
using zuna::testkit::make_workbook;
using zuna::testkit::make_zip;
using zuna::testkit::shared_strings_xml;
using zuna::testkit::styles_xml;
using zuna::testkit::worksheet_xml;
using zuna::testkit::ZipMember;
using zuna::testkit::ZipWriter;

// These titles are recognised as a header, which keeps the warning about positional columns out of
// the tests that use them.
const std::string kHeader = inline_row({"Ad", "VKN", "Kullanıcı", "Şifre", "Not"});

Result<ImportOutcome> read(const std::vector<std::uint8_t>& bytes, const ImportLimits& limits = {}) {
  return import_xlsx(bytes, limits);
}

// A failed import is recorded as a test failure and an empty outcome is returned, so the caller
// can go on. The message after the check is evaluated just when the check fails, hence error() is
// not called on a success.
ImportOutcome read_ok(const std::vector<std::uint8_t>& bytes, const ImportLimits& limits = {}) {
  auto result = read(bytes, limits);
  EXPECT_TRUE(result.has_value()) << result.error().message();
  return result ? std::move(*result) : ImportOutcome{};
}

// An unexpected success is recorded here, and the not_found value gives the caller something to
// compare without calling error() on a good result.
VaultError read_error(const std::vector<std::uint8_t>& bytes, const ImportLimits& limits = {}) {
  auto result = read(bytes, limits);
  EXPECT_FALSE(result.has_value());
  return result ? VaultError::not_found() : result.error();
}

// The texts of the data rows of a one-sheet workbook in header mode.
Texts sheet_rows(std::string_view rows, std::string_view shared = {}, std::string_view styles = {}) {
  return test::row_texts(read_ok(make_workbook(worksheet_xml(kHeader + std::string(rows)), shared, styles)));
}

TEST(Xlsx, CellTypesAndStrings) {
  // Indexes 0 to 4. Entry 1 joins all its runs and the phonetic text as well: "Ka", "n " and "ph"
  // give "Kan ph". Entry 2 writes the same letter in hex and decimal (0x130 is 304), and the empty
  // entry 3 must still take up an index.
  const std::string shared =
      "<sst><si><t>Ak &amp; Kara</t></si>"
      "<si><r><rPr><b/></rPr><t>Ka</t></r><r><t xml:space=\"preserve\">n </t></r><rPh><t>ph</t></rPh></si>"
      "<si><t>&#x130;&#304;</t></si><si/><si><t><![CDATA[<c&d>]]></t></si></sst>";
  // A shared index may carry spaces or a plus sign, while a non-number or an index past the table
  // (5 here) gives empty text. A boolean is TRUE for 1 with spaces around it allowed; "0", the
  // word "true" and a missing value give FALSE. Formula source is ignored, and the spaces of a str
  // result are kept.
  EXPECT_EQ(sheet_rows("<row><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v> 1 </v></c>"
                       "<c r=\"C2\" t=\"s\"><v>+2</v></c><c r=\"D2\" t=\"s\"><v>3</v></c>"
                       "<c r=\"E2\" t=\"s\"><v>4</v></c></row>"
                       "<row><c r=\"A3\" t=\"s\"><v>x</v></c><c r=\"B3\" t=\"s\"><v>5</v></c>"
                       "<c r=\"C3\" t=\"b\"><v> 1</v></c><c r=\"D3\" t=\"b\"><v>0</v></c><c r=\"E3\" t=\"b\"><v>true</v></c></row>"
                       "<row><c r=\"A4\" t=\"inlineStr\"><is><r><t>Öz</t></r><r><t> Ltd</t></r></is></c>"
                       "<c r=\"B4\"><v>1234567890</v></c><c r=\"C4\" t=\"str\"><f>A1&amp;B1</f><v> sonuç </v></c>"
                       "<c r=\"D4\" t=\"e\"><v>#N/A</v></c><c r=\"E4\" t=\"b\"/></row>",
                       shared),
            (Texts{{"Ak & Kara", "Kan ph", "İİ", "", "<c&d>"},
                   {"", "", "TRUE", "FALSE", "FALSE"},
                   {"Öz Ltd", "1234567890", " sonuç ", "#N/A", "FALSE"}}));
}

TEST(Xlsx, ZeroPaddingOnlyForNumbersUnderFormatsOfZeros) {
  // A cell's s value indexes the second list: s=1 means format 164 with ten zeros, s=4 the
  // built-in format 1, s=5 format 167 with six zeros.
  const std::string styles = styles_xml({{164, "0000000000"}, {165, "0"}, {166, "#,##0.00"}, {167, "000000"}},
                                        {0, 164, 165, 166, 1, 167});
  const std::string shared = shared_strings_xml({"42"});
  // Padding needs a numeric cell and a format made of zeros: 123 under ten zeros becomes
  // 0000000123, and 12 under six becomes 000012. Shared and inline text keeps its form, a style
  // index past the list (9) counts as no padding, and the eleven digits of 12345678901 are not cut
  // to ten.
  EXPECT_EQ(sheet_rows("<row><c r=\"A2\" s=\"1\"><v>123</v></c><c r=\"B2\" s=\"1\" t=\"n\"><v>123</v></c>"
                       "<c r=\"C2\" s=\"2\"><v>123</v></c><c r=\"D2\" s=\"3\"><v>5</v></c>"
                       "<c r=\"E2\" s=\"4\"><v>7</v></c></row>"
                       "<row><c r=\"A3\" s=\"1\" t=\"s\"><v>0</v></c><c r=\"B3\" s=\"1\" t=\"inlineStr\"><is><t>9</t></is></c>"
                       "<c r=\"C3\" s=\"9\"><v>1</v></c><c r=\"D3\" s=\"5\"><v>12</v></c><c r=\"E3\" s=\"1\"><v>12345678901</v></c></row>"
                       // Empty cells stay empty whatever their format.
                       "<row><c r=\"A4\" s=\"1\"/><c r=\"B4\" s=\"1\"><v></v></c><c r=\"C4\">x</c>"
                       "<c r=\"D4\" s=\"5\"/><c r=\"E4\" s=\"5\"><v>1</v></c></row>",
                       shared, styles),
            (Texts{{"0000000123", "0000000123", "123", "5", "7"},
                   {"42", "9", "1", "000012", "12345678901"},
                   {"", "", "", "", "000001"}}));
}

// A spreadsheet program in a Turkish locale writes its zeros-only format for
// a tax number with a locale tag; colours and conditions are bracketed too.
// None of them prints a character, so the zeros alone still decide.
TEST(Xlsx, BracketedSectionsDoNotHideAFormatOfZeros) {
  struct Case {
    const char* format_code;  // as written in the attribute
    const char* vkn;
  };
  // The value has eight digits, so ten zeros add two. Zeros on both sides of a bracketed section
  // add up: nine before "[]" and one after it make ten. An escaped or quoted literal, a "#" or a
  // bracket left open means the format is not made of zeros alone, and the number stays bare.
  const Case cases[] = {
      {"[$-41F]0000000000", "0012345678"},
      {"[Red]0000000000", "0012345678"},
      {"[&lt;1000]0000000000", "0012345678"},
      {"[$-41F][Blue]000000000[]0", "0012345678"},
      {"[$-F400]000", "12345678"},  // its own zeros do not count
      {"[$-41F]", "12345678"},
      {"[$-41F]\\0000000000", "12345678"},
      {"[$-41F]&quot;VKN &quot;0000000000", "12345678"},
      {"[$-41F]#,##0", "12345678"},
      {"[Red0000000000", "12345678"},
  };
  const std::string sheet = worksheet_xml(kHeader + "<row><c r=\"A2\" t=\"inlineStr\"><is><t>Öz Ltd</t></is></c>"
                                                    "<c r=\"B2\" s=\"1\"><v>12345678</v></c></row>");
  for (const Case& c : cases) {
    // Cell B2 uses s=1, the second entry of the style list, which is format 164.
    const ImportOutcome outcome = read_ok(make_workbook(sheet, {}, styles_xml({{164, c.format_code}}, {0, 164})));
    // Stops the test here on a mismatch, because rows[0] is read next.
    ASSERT_EQ(outcome.rows.size(), 1u) << c.format_code;
    EXPECT_EQ(outcome.rows[0].vkn.view(), c.vkn) << c.format_code;
    // Neither the padded number nor the bare one has nine digits: no warning.
    EXPECT_EQ(outcome.warnings, Strings{}) << c.format_code;
  }
}

// Styles are resolved in document order: an xf takes the format known for its id at the moment it
// is met, so the order of the elements changes the result.
TEST(Xlsx, StylesCountOnlyInsideCellXfsAndFormatsAsTheyStand) {
  const std::string sheet = worksheet_xml(kHeader + "<row><c r=\"B2\" s=\"0\"><v>1</v></c></row>");
  // Returns "?" when no row came back, which differs from the expected numbers and avoids indexing
  // an empty list.
  auto vkn = [&](std::string_view styles) {
    const ImportOutcome outcome = read_ok(make_workbook(sheet, {}, styles));
    return outcome.rows.empty() ? std::string("?") : std::string(outcome.rows[0].vkn.view());
  };
  EXPECT_EQ(vkn("<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0000\"/></numFmts>"
                "<cellXfs><xf numFmtId=\"164\"/></cellXfs></styleSheet>"),
            "0001");
  // An empty cellXfs opens nothing: the xf after it is no cell style.
  EXPECT_EQ(vkn("<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0000\"/></numFmts>"
                "<cellXfs/><cellStyleXfs><xf numFmtId=\"164\"/></cellStyleXfs></styleSheet>"),
            "1");
  // A format defined after the style does not reach back to it.
  EXPECT_EQ(vkn("<styleSheet><cellXfs><xf numFmtId=\"164\"/></cellXfs>"
                "<numFmts><numFmt numFmtId=\"164\" formatCode=\"0000\"/></numFmts></styleSheet>"),
            "1");
  // A later format of the same id replaces the earlier one.
  EXPECT_EQ(vkn("<x:styleSheet xmlns:x=\"u\"><x:numFmt numFmtId=\"164\" formatCode=\"0000\"/>"
                "<x:numFmt numFmtId=\"+164\" formatCode=\"&#x30;&#x30;\"/>"
                "<x:cellXfs><x:xf numFmtId=\"164\"/></x:cellXfs></x:styleSheet>"),
            "01");
}

TEST(Xlsx, ColumnsAndRows) {
  struct Case {
    std::string rows;
    Texts expected;
    // Blank data rows; a gap in the row numbers adds nothing to it.
    std::uint64_t skipped;
  };
  // The column comes from the letters of the reference, in either case, and the row number in it
  // is ignored: A9 inside the second row still fills column A. Row order is that of the elements,
  // whatever their r attribute says.
  const Case cases[] = {
      {"<row><c r=\"A2\"><v>a</v></c><c r=\"C2\"><v>c</v></c></row>", {{"a", "", "c", "", ""}}, 0},
      {"<row><c r=\"b2\"><v>b</v></c></row>", {{"", "b", "", "", ""}}, 0},
      // Cells without a usable reference are never stored.
      {"<row><c><v>x</v></c><c r=\"2B\"><v>y</v></c><c r=\"\"><v>z</v></c><c r=\"A9\"><v>a</v></c></row>",
       {{"a", "", "", "", ""}},
       0},
      // The later of two cells for one column counts, an empty one too.
      {"<row><c r=\"A2\"><v>a</v></c><c r=\"A2\"><v>b</v></c><c r=\"B2\"><v>x</v></c><c r=\"B2\"/></row>",
       {{"b", "", "", "", ""}},
       0},
      // Cells out of order, rows with gaps in their numbers, blank rows.
      {"<row r=\"5\"><c r=\"E5\"><v>e</v></c><c r=\"A5\"><v>a</v></c></row><row r=\"9\"/>"
       "<row><c r=\"A10\"><v></v></c></row><x:row><x:c r=\"A11\"><x:v>n</x:v></x:c></x:row>",
       {{"a", "", "", "", "e"}, {"n", "", "", "", ""}},
       2},
      // A row still open at the end is not finished.
      {"<row><c r=\"A2\"><v>a</v></c></row><row><c r=\"A3\"><v>b</v></c>", {{"a", "", "", "", ""}}, 0},
  };
  for (const Case& c : cases) {
    const std::string sheet = worksheet_xml(kHeader + c.rows);
    // Cuts before the closing tags. With them in place, the open row would meet </sheetData> and
    // count as mismatched tags, an error instead of an unfinished row.
    std::string truncated = sheet.substr(0, sheet.find("</sheetData>"));
    // Rows text ending in "</c>" marks the case whose last row is left open.
    const auto bytes = make_workbook(c.rows.ends_with("</c>") ? truncated : sheet);
    const ImportOutcome outcome = read_ok(bytes);
    EXPECT_EQ(test::row_texts(outcome), c.expected) << c.rows;
    EXPECT_EQ(outcome.skipped, c.skipped) << c.rows;
  }
}

TEST(Xlsx, FirstRowElementIsTheHeaderAndShortRowsArePadded) {
  // The blank first row is still used up as the header and is not counted as skipped. It names no
  // columns, so they are taken by position and a warning says so; the two later blank rows make up
  // the skipped count.
  const ImportOutcome outcome = read_ok(make_workbook(worksheet_xml(
      "<row><c r=\"A1\"/></row><row><c r=\"A2\"><v>Ali</v></c><c r=\"B2\"><v>1</v></c><c r=\"C2\"><v>u</v></c></row>"
      "<row/><row><c r=\"A4\" t=\"inlineStr\"><is><t/></is></c></row>")));
  EXPECT_EQ(test::row_texts(outcome), (Texts{{"Ali", "1", "u", "", ""}}));
  EXPECT_EQ(outcome.warnings, Strings{std::string(test::kPositional)});
  EXPECT_EQ(outcome.skipped, 2u);
}

TEST(Xlsx, SparseColumnsStayCheapAndStopAtXfd) {
  std::string rows;
  // XFD is the last column, 24*676 + 6*26 + 4 = 16384. Filling each row out to that width would
  // mean over 16 million cells for these 999 rows.
  for (int i = 2; i <= 1000; ++i) rows += "<row><c r=\"XFD" + std::to_string(i) + "\"><v>x</v></c></row>";
  const ImportOutcome outcome = read_ok(make_workbook(worksheet_xml("<row><c r=\"A1\"><v>h</v></c></row>" + rows)));
  EXPECT_EQ(outcome.rows.size(), 999u);
  // Index 1, as another warning comes before it. The row number counts the header as row 1.
  EXPECT_EQ(outcome.warnings[1], "Satır 2: 5'ten fazla kolon (16384) — ilk 5 alındı");
  // The only value lies beyond the five columns that are kept, yet the row is not treated as
  // blank.
  EXPECT_EQ(test::row_texts(outcome)[0], (Strings{"", "", "", "", ""}));

  // XFE is one past the limit, and the long run of letters would overflow a 64-bit column number
  // if it were added up unchecked. Such a reference refuses the whole import, whereas one without
  // usable letters just loses its cell.
  for (std::string_view reference : {"XFE1", "AAAA1", "ZZZZZZZZZZZZZZZZZZZZ1"}) {
    const auto bytes = make_workbook(worksheet_xml("<row><c r=\"" + std::string(reference) + "\"><v>x</v></c></row>"));
    EXPECT_EQ(read_error(bytes), test::invalid(test::kUnreadable)) << reference;
  }
}

TEST(Xlsx, WorksheetIsChosenByFileNumber) {
  // Each worksheet's one data row holds its own entry name.
  auto chosen = [](const std::vector<std::string>& names) {
    std::vector<ZipMember> members;
    // The title "h" is no known header but still takes the first row, so the entry name lands in
    // the first column of the one data row.
    for (const std::string& name : names) members.push_back({name, worksheet_xml(inline_row({"h"}) + inline_row({name}))});
    const ImportOutcome outcome = read_ok(make_zip(members));
    return outcome.rows.empty() ? std::string("none") : std::string(outcome.rows[0].taxpayer_name.view());
  };
  struct Case {
    std::vector<std::string> names;
    std::string expected;
  };
  // Numbers compare by value, so 2 comes before 10, and a numbered sheet goes before an unnumbered
  // one; among unnumbered names the alphabet decides, not the archive order. Subfolders, other
  // folders and other extensions, including upper-case .XML, do not qualify. A number too large
  // for 64 bits does not fail the import or rule the sheet out.
  const Case cases[] = {
      {{"xl/worksheets/sheet2.xml", "xl/worksheets/sheet1.xml"}, "xl/worksheets/sheet1.xml"},
      {{"xl/worksheets/sheet10.xml", "xl/worksheets/sheet2.xml"}, "xl/worksheets/sheet2.xml"},
      {{"xl/worksheets/sheet01.xml", "xl/worksheets/sheet1.xml"}, "xl/worksheets/sheet01.xml"},
      {{"xl/worksheets/data.xml", "xl/worksheets/sheet9.xml"}, "xl/worksheets/sheet9.xml"},
      {{"xl/worksheets/b.xml", "xl/worksheets/a.xml"}, "xl/worksheets/a.xml"},
      {{"xl/worksheets/_rels/sheet0.xml", "xl/worksheets/sheet0.XML", "xl/worksheets/sheet3.xml"},
       "xl/worksheets/sheet3.xml"},
      {{"xl/worksheets/sheet99999999999999999999999.xml", "xl/worksheets/sheet18446744073709551615.xml"},
       "xl/worksheets/sheet99999999999999999999999.xml"},
      {{"xl/worksheets/_rels/sheet1.xml", "xl/worksheets/sheet1.bin", "xl/sheet1.xml"}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(chosen(c.names), c.expected);
}

}  // namespace
}  // namespace zuna
