// Feeds workbooks to the XLSX reader: raw archives as they come, and other
// inputs cut at 0x01 bytes into the parts of a workbook that is zipped here,
// so that the XML readers are reached without a seed corpus.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_import_common.hpp"
#include "zip_writer.hpp"
#include "zuna/import/xlsx.hpp"

namespace {

constexpr std::string_view kPartNames[] = {
    "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "docProps/app.xml",
    "xl/worksheets/sheet2.xml", "xl/worksheets/_rels/sheet1.xml.rels",
};

std::vector<std::uint8_t> zip_parts(std::string_view text, bool stored) {
  zuna::testkit::ZipWriter writer;
  std::size_t index = 0;
  for (;;) {
    const std::size_t cut = text.find('\x01');
    const std::string_view part = text.substr(0, cut);
    const std::size_t n = sizeof kPartNames / sizeof kPartNames[0];
    const std::string name = index < n ? std::string(kPartNames[index]) : "xl/worksheets/sheet" + std::to_string(index) + ".xml";
    zuna::testkit::ZipWriter::Options options;
    options.method = stored ? 0 : 8;
    writer.add(name, part, options);
    ++index;
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return writer.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const zuna::ImportLimits limits = zuna::fuzzing::limits_for(data[0]);
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> archive;
  if (rest.size() >= 2 && rest[0] == 'P' && rest[1] == 'K') {
    archive.assign(rest.begin(), rest.end());
  } else {
    archive = zip_parts({reinterpret_cast<const char*>(rest.data()), rest.size()}, (data[0] & 4) != 0);
  }
  const auto result = zuna::import_xlsx(archive, limits);
  if (result) zuna::fuzzing::check_outcome(*result, limits);
  return 0;
}
