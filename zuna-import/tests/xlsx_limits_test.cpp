/*
 * Drives import_xlsx to the exact edge of its limits: a workbook at the limit must be read, and
 * one just over it must fail with the limit's name, its maximum and the amount found. The
 * workbooks are generated from XML strings, and lowered limits keep the text and byte totals
 * small. The last test uses the default unzipped limit at full size.
 */
#include <gtest/gtest.h>

#include "import_test_support.hpp"
#include "workbook_builder.hpp"
#include "zip_writer.hpp"
#include "zuna/import/xlsx.hpp"

namespace zuna {
namespace {

using zuna::testkit::inline_row;
using zuna::testkit::make_workbook;
using zuna::testkit::make_zip;
using zuna::testkit::shared_strings_xml;
using zuna::testkit::styles_xml;
using zuna::testkit::worksheet_xml;
using zuna::testkit::ZipMember;

Result<ImportOutcome> read(const std::vector<std::uint8_t>& bytes, const ImportLimits& limits = {}) {
  return import_xlsx(bytes, limits);
}

// The second row names shared string 0, which the archives of the byte tests do not contain; those
// tests expect the workbook to be read all the same.
const std::string kTwoRows = worksheet_xml(inline_row({"Ad", "VKN"}) + "<row><c r=\"A2\" t=\"s\"><v>0</v></c></row>");

TEST(XlsxLimits, StylesRowsAndCellsAtTheirEdges) {
  std::vector<std::uint32_t> ids(256, 0);
  EXPECT_TRUE(read(make_workbook(kTwoRows, {}, styles_xml({}, ids))).has_value());
  ids.push_back(0);
  EXPECT_EQ(read(make_workbook(kTwoRows, {}, styles_xml({}, ids))).error(), test::limit("xlsx stil sayısı", 256, 257));

  std::string rows = inline_row({"Ad", "VKN"});
  // The header and rows 2 to 1000 make exactly 1000 rows, 999 of them data. Even an empty row
  // element adds one.
  for (int i = 2; i <= 1000; ++i) rows += "<row><c r=\"A" + std::to_string(i) + "\"><v>a</v></c></row>";
  EXPECT_EQ(read(make_workbook(worksheet_xml(rows))).value().rows.size(), 999u);
  EXPECT_EQ(read(make_workbook(worksheet_xml(rows + "<row/>"))).error(), test::limit("xlsx satırı", 1000, 1001));

  // Cells without a reference still count.
  std::string cells;
  for (int i = 0; i < 999; ++i) cells += "<c/>";
  // 999 empty cells and one with text make 1000; in the failing sheet 999 and two more make 1001.
  const std::string row_of_1000 = "<row>" + cells + "<c r=\"A2\"><v>a</v></c></row>";
  EXPECT_EQ(read(make_workbook(worksheet_xml(inline_row({"Ad", "VKN"}) + row_of_1000))).value().rows.size(), 1u);
  EXPECT_EQ(read(make_workbook(worksheet_xml("<row>" + cells + "<c/><c/></row>"))).error(),
            test::limit("xlsx satır başına hücre", 1000, 1001));
}

TEST(XlsxLimits, FieldTextAtItsEdge) {
  const std::string t256(256, 't');
  const std::string t255(255, 't');
  struct Case {
    std::string shared;
    std::string cell;
    std::optional<std::uint64_t> found;
  };
  // The limit is in UTF-8 bytes of the decoded text: U+0130 takes two, so 255 + 2 = 257, and an
  // escaped ampersand counts as one. Runs, phonetic text and repeated v elements add up within one
  // string or cell, so a text split into parts is still measured as a whole.
  const Case cases[] = {
      {"<sst><si><t>" + t256 + "</t></si></sst>", "", std::nullopt},
      {"<sst><si><t>" + t256 + "x</t></si></sst>", "", 257},
      {"<sst><si><r><t>" + t255 + "</t></r><r><t>&#x130;</t></r></si></sst>", "", 257},
      {"<sst><si><t>" + t255 + "</t><rPh><t>xy</t></rPh></si></sst>", "", 257},
      {"", "<is><t>" + t256 + "</t></is>", std::nullopt},
      {"", "<is><r><t>" + t255 + "</t></r><r><t><![CDATA[ab]]></t></r></is>", 257},
      {"", "<v>" + t255 + "&amp;</v><v>x</v>", 257},
  };
  for (const Case& c : cases) {
    const std::string cell = c.cell.empty() ? "<c r=\"A2\" t=\"s\"><v>0</v></c>" : "<c r=\"A2\" t=\"inlineStr\">" + c.cell + "</c>";
    const std::string sheet = worksheet_xml(inline_row({"Ad", "VKN"}) + "<row>" + cell + "</row>");
    const auto result = read(make_workbook(sheet, c.shared));
    if (c.found) {
      EXPECT_EQ(result.error(), test::limit("xlsx alan karakteri", 256, *c.found)) << c.shared << c.cell;
    } else {
      ASSERT_TRUE(result.has_value()) << result.error().message();
      EXPECT_EQ(result->rows[0].taxpayer_name.size(), 256u);
    }
  }
}

TEST(XlsxLimits, TotalsOfSharedStringsAndOfTheWorksheet) {
  // A worksheet of one cell naming the first shared string.
  const std::string one_cell = worksheet_xml("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
  ImportLimits limits;
  limits.max_total_chars = 10;
  // Shared strings have a total of their own: 5 + 5 bytes fill the limit of 10, yet the
  // worksheet's "0" and its stored text still fit.
  EXPECT_TRUE(read(make_workbook(one_cell, shared_strings_xml({"abcde", "fghij"})), limits).has_value());
  EXPECT_EQ(read(make_workbook(one_cell, shared_strings_xml({"abcde", "fghijk"})), limits).error(),
            test::limit("xlsx toplam karakter", 10, 11));
  // The same limit counts the shared strings.
  limits.max_total_chars = 3;
  EXPECT_TRUE(read(make_workbook(one_cell, "<sst><si/><si/><si/></sst>"), limits).has_value());
  EXPECT_EQ(read(make_workbook(one_cell, "<sst><si/><si/><si/><si></si></sst>"), limits).error(),
            test::limit("xlsx sharedStrings sayısı", 3, 4));

  // The worksheet counts each collected byte, each padding zero and each
  // stored text: the header row "Ad", "VKN" makes 10.
  const std::string header = inline_row({"Ad", "VKN"});
  auto sheet_with = [&](std::string_view row) { return worksheet_xml(header + std::string(row)); };
  limits.max_total_chars = 20;
  EXPECT_TRUE(read(make_workbook(sheet_with(inline_row({"abcde"}))), limits).has_value());
  // The 10 + 6 collected bytes still fit, then the stored text adds its six in one step, so 22 is
  // reported and not 21.
  EXPECT_EQ(read(make_workbook(sheet_with(inline_row({"abcdef"}))), limits).error(),
            test::limit("xlsx toplam karakter", 20, 22));
  // The header's 10, the digit 1, nine padding zeros and ten stored bytes make 30. At 29 the
  // stored text fails; at 19 the padding already does, with 10 + 1 + 9 = 20.
  const std::string padded = sheet_with("<row><c r=\"B2\" s=\"0\"><v>1</v></c></row>");
  const std::string styles = styles_xml({{164, "0000000000"}}, {164});
  limits.max_total_chars = 30;
  EXPECT_EQ(read(make_workbook(padded, {}, styles), limits).value().rows[0].vkn, "0000000001");
  limits.max_total_chars = 29;
  EXPECT_EQ(read(make_workbook(padded, {}, styles), limits).error(), test::limit("xlsx toplam karakter", 29, 30));
  limits.max_total_chars = 19;
  EXPECT_EQ(read(make_workbook(padded, {}, styles), limits).error(), test::limit("xlsx toplam karakter", 19, 20));
}

TEST(XlsxLimits, InputAndUnzippedBytes) {
  const std::vector<ZipMember> members = {
      {"xl/worksheets/sheet1.xml", kTwoRows},
      {"docProps/app.xml", "<Properties/>"},
      {"xl/media/image1.png", std::string(1000, '\x89')},
  };
  const auto bytes = make_zip(members);
  ImportLimits limits;
  // The picture and the properties count too, though no row comes from them; 13 is the length of
  // the properties text.
  limits.max_unzipped_bytes = kTwoRows.size() + 13 + 1000;
  EXPECT_TRUE(read(bytes, limits).has_value());
  limits.max_unzipped_bytes -= 1;
  EXPECT_EQ(read(bytes, limits).error(),
            test::limit("xlsx açılan bayt", limits.max_unzipped_bytes, limits.max_unzipped_bytes + 1));

  limits = ImportLimits{};
  // This limit is on the archive as it comes, before unzipping.
  limits.max_input_bytes = bytes.size();
  EXPECT_TRUE(read(bytes, limits).has_value());
  limits.max_input_bytes -= 1;
  EXPECT_EQ(read(bytes, limits).error(), test::limit("xlsx girdi baytı", bytes.size() - 1, bytes.size()));
}

TEST(XlsxLimits, ThirtyMebibytesUnzippedAreAcceptedAndNoMore) {
  const std::uint64_t budget = ImportLimits{}.max_unzipped_bytes;
  for (std::uint64_t extra : {0, 1}) {
    // Zero bytes shrink to almost nothing when deflated, so the unzipped size and not the input
    // size decides. The worksheet's share is taken off, so that both members together hit the
    // budget exactly.
    const std::string picture(budget - kTwoRows.size() + extra, '\0');
    const auto bytes = make_zip({{"xl/worksheets/sheet1.xml", kTwoRows}, {"xl/media/image1.png", picture}});
    const auto result = read(bytes);
    if (extra == 0) {
      EXPECT_TRUE(result.has_value());
    } else {
      EXPECT_EQ(result.error(), test::limit("xlsx açılan bayt", budget, budget + 1));
    }
  }
}

}  // namespace
}  // namespace zuna
