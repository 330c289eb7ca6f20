/*
 * Feeds damaged, disguised or unusual workbooks to import_xlsx under default limits and checks the
 * exact error, or that the import still succeeds. Archives are built in memory, changed in some
 * chosen respect and passed through read, whose result is compared with an error made by storage,
 * refused or test::invalid. The tables mix refusals with near misses that must be accepted, so a
 * check that grows too wide fails here just like one that grows too narrow.
 */
#include <gtest/gtest.h>

#include "import_test_support.hpp"
#include "workbook_builder.hpp"
#include "zip_writer.hpp"
#include "zuna/import/xlsx.hpp"

namespace zuna {
namespace {

using zuna::testkit::inline_row;
using zuna::testkit::make_zip;
using zuna::testkit::worksheet_xml;
using zuna::testkit::ZipMember;
using zuna::testkit::ZipWriter;

const std::string kSheetName = "xl/worksheets/sheet1.xml";
// Two rows, of which the first is the header, so a successful import of this sheet yields one data
// row.
const std::string kSheet = worksheet_xml(inline_row({"Ad", "VKN"}) + inline_row({"Ali", "1"}));

Result<ImportOutcome> read(const std::vector<std::uint8_t>& bytes) { return import_xlsx(bytes, ImportLimits{}); }

VaultError storage(std::string_view text) { return VaultError::storage("XLSX okuma: " + std::string(text)); }
VaultError refused(std::string_view name) {
  return VaultError::invalid_format("XLSX " + std::string(name) + ": DOCTYPE/entity reddedildi");
}

TEST(XlsxRefusals, ArchivesThatCannotBeOpened) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the embedded zero bytes; a plain C string would end at the first of them.
  for (std::string_view bytes : {"PK"sv, "PK\x03\x04 not an archive"sv, "PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv}) {
    const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    // Length tells the cases apart: 22 bytes is a bare end-of-central-directory record, a complete
    // ZIP with no entries, while the other two inputs have 2 and 19 bytes.
    if (bytes.size() == 22) {
      // An empty archive opens: no worksheet, no rows.
      EXPECT_TRUE(read(input).value().rows.empty());
      continue;
    }
    EXPECT_EQ(read(input).error(), test::invalid(test::kUnreadable)) << testing::PrintToString(bytes);
  }
  // A cut archive loses its directory.
  auto bytes = make_zip({{kSheetName, kSheet}});
  // The end record sits last in the file, so dropping five bytes cuts into it and the entries can
  // no longer be located.
  bytes.resize(bytes.size() - 5);
  EXPECT_EQ(read(bytes).error(), test::invalid(test::kUnreadable));
}

TEST(XlsxRefusals, EntriesThatCannotBeOpenedOrRead) {
  struct Case {
    std::string_view why;
    ZipWriter::Options options;
    // Empty means the workbook must still import.
    std::optional<VaultError> error;
  };
  // The sizes 4999 and 5001 in the table are one byte off this real length, so the size check has
  // to be exact.
  const std::string picture(5000, 'p');
  const std::string deflated = zuna::testkit::deflate_raw(picture);
  // Fields not named keep their defaults, so each entry differs from a good one just where stated.
  // An entry that cannot be opened (encryption flag, unsupported method) gives the general
  // unreadable error; one that opens but fails while its data is read gives a storage error naming
  // the cause.
  const Case cases[] = {
      {"encrypted", {.flags = 1}, test::invalid(test::kUnreadable)},
      {"bzip2", {.method = 12}, test::invalid(test::kUnreadable)},
      {"stored", {.method = 0}, std::nullopt},
      {"damaged", {.raw_data = std::string("\xFF\xFF\xFF\xFF")}, storage("sıkıştırılmış veri bozuk")},
      {"cut", {.raw_data = deflated.substr(0, deflated.size() / 2)}, storage("sıkıştırılmış veri eksik")},
      {"wrong CRC", {.crc = 1234}, storage("CRC kayıtla uyuşmuyor")},
      {"longer than said", {.uncompressed_size = 4999}, storage("açılan boyut kayıtla uyuşmuyor")},
      {"shorter than said", {.uncompressed_size = 5001}, storage("açılan boyut kayıtla uyuşmuyor")},
      {"stored, shorter than said", {.method = 0, .uncompressed_size = 5001}, storage("açılan boyut kayıtla uyuşmuyor")},
  };
  for (const Case& c : cases) {
    // The entry is never used, yet it is opened and read all the same.
    ZipWriter writer;
    // The worksheet itself is intact, which leaves the image as the sole possible reason for a
    // failure.
    writer.add(kSheetName, kSheet);
    writer.add("xl/media/image1.png", picture, c.options);
    const auto result = read(writer.finish());
    if (c.error) {
      EXPECT_EQ(result.error(), *c.error) << c.why;
    } else {
      EXPECT_EQ(result.value().rows.size(), 1u) << c.why;
    }
  }
}

TEST(XlsxRefusals, EntriesSharingBytesAreRefused) {
  // The same local entry named twice.
  ZipWriter repeated;
  repeated.add(kSheetName, kSheet);
  // Both directory entries now lead to the bytes of entry 0, although each name looks like an
  // ordinary worksheet.
  repeated.add_alias("xl/worksheets/sheet2.xml", 0);
  EXPECT_EQ(read(repeated.finish()).error(), test::invalid(test::kUnreadable));

  // An entry hidden inside the stored bytes of another.
  ZipWriter inner;
  // Stored without compression, so the data length equals kSheet.size(), which the slice below
  // relies on.
  inner.add(kSheetName, kSheet, {.method = 0});
  const auto inner_bytes = inner.finish();
  // Takes the local header, name and data of the entry but leaves out the inner archive's
  // directory.
  const std::string inner_local(inner_bytes.begin(), inner_bytes.begin() + inner.data_offset(0) + kSheet.size());
  ZipWriter outer;
  outer.add("xl/media/blob.bin", inner_local, {.method = 0});
  // The blob is stored verbatim, so its data offset is also where the inner local header begins;
  // the directory entry is pointed there.
  outer.add_alias(kSheetName, 0, outer.data_offset(0));
  EXPECT_EQ(read(outer.finish()).error(), test::invalid(test::kUnreadable));
}

TEST(XlsxRefusals, DeclarationsInAnyXmlPart) {
  struct Case {
    std::string name;
    std::string part;
    bool refused;
  };
  std::string long_part(70000, ' ');
  // Nine bytes replace nine, from 65532 to 65540: "<!Do" falls before the 65536 boundary and
  // "CtYpE" after it. A search that forgets the tail of the previous chunk would miss it.
  long_part.replace(65536 - 4, 9, "<!DoCtYpE");  // across the reader's chunks
  // The match ignores letter case and needs no closing bracket, but a space after "<" defeats it.
  // Parts with other extensions, such as .png and .bin, may hold the same bytes.
  const Case cases[] = {
      {"docProps/app.xml", "<?xml version=\"1.0\"?><!DOCTYPE p><Properties/>", true},
      {"_rels/.rels", "<Relationships><!EnTiTy x 'y'></Relationships>", true},
      {"docProps/core.xml", "<!doctype", true},
      {"docProps/custom.xml", long_part, true},
      {"docProps/app.xml", "<Properties>< !DOCTYPE x></Properties>", false},
      {"xl/media/image1.png", "<!DOCTYPE x>", false},
      {"xl/printerSettings.bin", "<!ENTITY x>", false},
  };
  for (const Case& c : cases) {
    const auto result = read(make_zip({{c.name, c.part}, {kSheetName, kSheet}}));
    if (c.refused) {
      EXPECT_EQ(result.error(), refused(c.name)) << c.name;
    } else {
      EXPECT_TRUE(result.has_value()) << c.name;
    }
  }
  // The part's name is shown cleaned: bad bytes replaced, control bytes
  // dropped, cut short.
  const std::string name = "docProps/\x01\x1B[2Ja\xFF" "b" + std::string(300, 'x') + ".xml";
  // The limit counts characters, not bytes: "docProps/" is 9, "[2J" 3, "a", the replacement
  // character and "b" one each, making 15, so 105 of the x's fit before the ellipsis. The literal
  // is split before "b" because that letter would otherwise extend the hex escape.
  const std::string shown = "docProps/[2Ja\xEF\xBF\xBD" "b" + std::string(120 - 15, 'x') + "\xE2\x80\xA6";
  EXPECT_EQ(read(make_zip({{name, "<!DOCTYPE x>"}})).error(), refused(shown));
  // The first failure in archive order wins, before any part is parsed.
  EXPECT_EQ(read(make_zip({{kSheetName, "<broken"}, {"docProps/app.xml", "<!DOCTYPE p>"}})).error(),
            refused("docProps/app.xml"));
}

TEST(XlsxRefusals, BrokenXmlOnlyCountsInPartsThatAreRead) {
  struct Case {
    std::string_view why;
    std::string shared;
    std::string sheet_row;
    std::optional<std::string_view> error;
  };
  using namespace std::string_literals;
  // Pairs show where strictness ends: an unknown entity fails inside t but not beside it, and bad
  // UTF-8 fails in v but not in f. A repeated attribute on c is fatal, a malformed one on row is
  // not.
  const Case cases[] = {
      {"unknown entity", "<sst><si><t>a&nbsp;b</t></si></sst>", "", test::kUnreadable},
      {"entity outside t", "<sst><si>&nbsp;<t>a</t></si></sst>", "", std::nullopt},
      {"text not UTF-8", "<sst><si><t>a\xFF</t></si></sst>", "", "XLSX metni geçersiz UTF-8"},
      {"CDATA not UTF-8", "<sst><si><t><![CDATA[\xC3]]></t></si></sst>", "", "XLSX CDATA geçersiz UTF-8"},
      {"mismatched tags", "<sst><si><t>a</si></t></sst>", "", test::kUnreadable},
      {"UTF-16", "\xFF\xFE<\0s\0s\0t\0/\0>\0"s, "", test::kUnreadable},
      {"declared Latin-5", "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><sst/>", "", test::kUnreadable},
      {"sheet: bad cell attribute", "", "<row><c r=\"A2\" r=\"B2\"><v>1</v></c></row>", test::kUnreadable},
      {"sheet: bad attribute elsewhere", "", "<row spans=1:2><c r=\"A2\"><v>1</v></c></row>", std::nullopt},
      {"sheet: text not UTF-8 in a formula", "", "<row><c r=\"A2\"><f>\xFF</f><v>1</v></c></row>", std::nullopt},
      {"sheet: text not UTF-8 in a value", "", "<row><c r=\"A2\"><v>\xFF</v></c></row>", "XLSX metni geçersiz UTF-8"},
      {"sheet: bad character reference", "", "<row><c r=\"A2\"><v>&#0;</v></c></row>", test::kUnreadable},
  };
  for (const Case& c : cases) {
    std::vector<ZipMember> members;
    // An empty string leaves the shared strings part out altogether instead of adding an empty
    // one.
    if (!c.shared.empty()) members.push_back({"xl/sharedStrings.xml", c.shared});
    // Present in each workbook of the table, so the accepted cases also prove that this broken
    // part is not parsed.
    members.push_back({"xl/styles.bak", "<broken"});
    members.push_back({kSheetName, worksheet_xml(inline_row({"Ad", "VKN"}) + c.sheet_row)});
    const auto result = read(make_zip(members));
    if (c.error) {
      EXPECT_EQ(result.error(), test::invalid(*c.error)) << c.why;
    } else {
      EXPECT_TRUE(result.has_value()) << c.why;
    }
  }
}

TEST(XlsxRefusals, WorkbooksWithoutRows) {
  // A workbook with no worksheet is a success with nothing in it, not an error.
  EXPECT_TRUE(read(make_zip({{"xl/workbook.xml", "<workbook/>"}})).value().rows.empty());
  const auto outcome = read(make_zip({{kSheetName, worksheet_xml("")}})).value();
  EXPECT_TRUE(outcome.rows.empty());
  EXPECT_TRUE(outcome.warnings.empty());
}

}  // namespace
}  // namespace zuna
