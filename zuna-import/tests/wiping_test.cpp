/*
 * Runs whole imports under a FreedMemoryProbe and expects that no freed heap block still holds the
 * password. Files that succeed and files that fail are both used, because an early return frees
 * its buffers on another path. The last test shows that the probe does find an ordinary string.
 */
#include <gtest/gtest.h>

#include "import_test_support.hpp"
#include "workbook_builder.hpp"
#include "zuna/import/csv_reader.hpp"
#include "zuna/import/xlsx.hpp"

namespace zuna {
namespace {

using zuna::testkit::inline_row;
using zuna::testkit::make_workbook;
using zuna::testkit::shared_strings_xml;
using zuna::testkit::worksheet_xml;

// No heap block freed during an import, or with its outcome, may still
// hold a password from the file.
constexpr std::string_view kPassword = "Gizli-Parola-4815";

// The inner braces destroy the result while the probe still watches, so the outcome's own buffers
// are searched too. Build the input outside `import`, or its plain strings would be counted.
template <typename Import>
std::size_t unwiped_blocks(Import&& import) {
  test::FreedMemoryProbe probe(kPassword);
  { auto result = import(); }
  return probe.unwiped_blocks();
}

TEST(Wiping, CsvBuffersAreWiped) {
  const std::string password(kPassword);
  const std::string utf8 = "Ad;VKN;Şifre\nAli;123456789;\"" + password + "\"\n";
  // A file without a header: the first row, a real one, is dropped.
  const std::string ansi = "Ali;1;u;" + password + ";\xFE\nVeli;2;u;" + password + ";n\n";
  // The header and 1001 data rows exceed the limit of 1000 rows, so this import stops with an
  // error.
  std::string failing = "Ad;VKN;Şifre\n";
  for (int i = 0; i < 1001; ++i) failing += "Ali;1;" + password + "\n";
  for (const std::string* csv : std::vector<const std::string*>{&utf8, &ansi, &failing}) {
    EXPECT_EQ(unwiped_blocks([&] { return import_csv(test::as_bytes(*csv), ImportLimits{}); }), 0u);
  }
}

TEST(Wiping, WorkbookBuffersAreWiped) {
  const std::string password(kPassword);
  const auto shared = make_workbook(
      worksheet_xml(inline_row({"Ad", "Şifre"}) + "<row><c r=\"A2\"><v>a</v></c><c r=\"B2\" t=\"s\"><v>0</v></c></row>"),
      shared_strings_xml({password}));
  const auto inline_text = make_workbook(worksheet_xml(inline_row({"x"}) + inline_row({"a", "1", "u", password})));
  std::string rows = inline_row({"Ad", "Şifre"});
  for (int i = 0; i < 1001; ++i) rows += inline_row({"a", password});
  const auto failing = make_workbook(worksheet_xml(rows));
  for (const auto* bytes : std::vector<const std::vector<std::uint8_t>*>{&shared, &inline_text, &failing}) {
    EXPECT_EQ(unwiped_blocks([&] { return import_xlsx(*bytes, ImportLimits{}); }), 0u);
  }
}

TEST(Wiping, TheProbeSeesAPlainCopy) {
  // The 57 characters are too long to be kept inside the string object, so they must lie in a heap
  // block.
  EXPECT_GE(unwiped_blocks([] { return std::string(std::string(kPassword) + std::string(40, 'x')); }), 1u);
}

}  // namespace
}  // namespace zuna
