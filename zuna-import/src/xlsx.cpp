/*
 * Turns the bytes of an xlsx workbook into import rows. Each zip entry is unpacked and, when it is
 * XML, searched for declaration markers, but only the styles, the shared strings and one worksheet
 * keep their bytes. Those parts are then parsed in a fixed order, with the sheet last because its
 * cells are resolved against the other two tables. The first row of the sheet becomes the header
 * and the rest go to the row mapping. A failure at any step ends the import with that error alone.
 */
#include "zuna/import/xlsx.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "declaration_marker.hpp"
#include "import_texts.hpp"
#include "limit_error.hpp"
#include "xlsx_parts.hpp"
#include "xlsx_text.hpp"
#include "zip_archive.hpp"
#include "zuna/import/row_mapping.hpp"

namespace zuna {
namespace {

constexpr std::string_view kStylesName = "xl/styles.xml";
constexpr std::string_view kSharedStringsName = "xl/sharedStrings.xml";
constexpr std::string_view kWorksheetFolder = "xl/worksheets/";

bool is_worksheet_candidate(std::string_view name) {
  return name.starts_with(kWorksheetFolder) && name.ends_with(".xml") && name.find("/_rels/") == std::string_view::npos;
}

// Worksheets are taken by the first number in their file name, written
// with 20 digits so that keys compare as numbers; unnumbered ones come
// after every numbered one.
std::string worksheet_key(std::string_view name) {
  const std::string_view file = name.substr(name.rfind('/') + 1);
  const std::size_t first = file.find_first_of("0123456789");
  // "z" sorts after the digits, which puts these keys behind the padded ones.
  if (first == std::string_view::npos) return "zzz:" + std::string(file);
  std::uint64_t number = 0;
  for (std::size_t i = first; i < file.size() && file[i] >= '0' && file[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(file[i] - '0');
    // Stops at UINT64_MAX instead of wrapping. That value has 20 digits, so the padding length
    // below cannot go negative.
    number = number > (UINT64_MAX - digit) / 10 ? UINT64_MAX : number * 10 + digit;
  }
  std::string key = std::to_string(number);
  // "sheet2.xml" becomes "00000000000000000002" and sorts before "sheet10.xml", which plain string
  // order would put first.
  key.insert(0, 20 - key.size(), '0');
  return key;
}

struct Part {
  std::string_view name;
  SecretBytes bytes;
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// Takes an entry's bytes: looks for declaration markers in XML parts and
// keeps the bytes of the parts that are read later.
class EntrySink final : public zip::ChunkSink {
 public:
  EntrySink(bool xml, SecretBytes* keep) : xml_(xml), keep_(keep) {}
  void accept(std::span<const std::uint8_t> chunk) override {
    if (xml_) marker_.feed(chunk);
    if (keep_ != nullptr) keep_->append(chunk);
  }
  bool declaration_found() const noexcept { return marker_.found(); }

 private:
  bool xml_;
  SecretBytes* keep_;
  xlsx::DeclarationMarkerSearch marker_;
};

struct Workbook {
  std::optional<Part> styles;
  std::optional<Part> shared_strings;
  std::optional<Part> worksheet;
  std::string worksheet_key;
};

Result<Workbook> read_entries(std::span<const std::uint8_t> input, const ImportLimits& limits) {
  auto archive = zip::Archive::open(input);
  if (!archive) return xlsx::unreadable();
  Workbook book;
  zip::EntryReader reader;
  // What is left of the limit for all entries together; entries that are not kept use it up as
  // well.
  std::uint64_t budget = limits.max_unzipped_bytes;
  std::uint64_t unzipped = 0;
  for (std::size_t i = 0; i < archive->entries().size(); ++i) {
    const auto opened = archive->open_entry(i);
    if (!opened) return xlsx::unreadable();
    const std::string_view name = opened->entry->name;
    const bool xml = name.ends_with(".xml") || name.ends_with(".rels");

    // Stays null for an entry that is read, counted and searched but not kept.
    std::optional<Part>* slot = nullptr;
    std::string key;
    if (name == kStylesName) {
      slot = &book.styles;
    } else if (name == kSharedStringsName) {
      slot = &book.shared_strings;
    } else if (is_worksheet_candidate(name)) {
      key = worksheet_key(name);
      // The strict comparison leaves the earlier entry in place when two keys are equal.
      if (!book.worksheet || key < book.worksheet_key) slot = &book.worksheet;
    }

    Part part{name, {}};
    // One byte above the budget lets an overrun show up in the check below as a size limit error.
    // Adding one to UINT64_MAX would wrap to 0.
    const std::uint64_t limit = budget == UINT64_MAX ? budget : budget + 1;
    if (slot != nullptr) {
      // The declared size is trusted only as far as the budget allows; data
      // beyond it fails the read, data short of it fails the size check.
      part.bytes.reserve(static_cast<std::size_t>(std::min(opened->entry->uncompressed_size, limit)));
    }
    EntrySink sink(xml, slot != nullptr ? &part.bytes : nullptr);
    const auto read = reader.read(*opened, limit, sink);
    if (!read) {
      return std::unexpected(VaultError::storage(std::string(import_text::kXlsxReadPrefix) + read.error()));
    }
    if (*read > budget) {
      // With a limit of 100 and 70 bytes already unzipped, a read of 31 passes the budget of 30
      // and is reported as 101.
      return limit_error(import_text::kXlsxUnzippedBytes, limits.max_unzipped_bytes, unzipped + *read);
    }
    budget -= *read;
    unzipped += *read;
    // Applies to every XML entry, also to those the import never parses.
    if (xml && sink.declaration_found()) return xlsx::declaration_refused(name);
    if (slot != nullptr) {
      *slot = std::move(part);
      // The key moves only together with its part, so later candidates are compared with the sheet
      // that is really held.
      if (slot == &book.worksheet) book.worksheet_key = std::move(key);
    }
  }
  return book;
}

}  // namespace

Result<ImportOutcome> import_xlsx(std::span<const std::uint8_t> input, const ImportLimits& limits) {
  if (input.size() > limits.max_input_bytes) {
    return limit_error(import_text::kXlsxInputBytes, limits.max_input_bytes, input.size());
  }
  ZUNA_TRY(Workbook book, read_entries(input, limits));

  xlsx::SharedStrings shared;
  if (book.shared_strings) {
    ZUNA_TRY(shared, xlsx::parse_shared_strings(book.shared_strings->text(), kSharedStringsName, limits));
    // The table holds its own copy of the texts, so the part's buffer can go before the sheet is
    // parsed.
    book.shared_strings.reset();
  }
  xlsx::StyleZeroCounts styles;
  if (book.styles) {
    ZUNA_TRY(styles, xlsx::parse_styles(book.styles->text(), kStylesName, limits));
    book.styles.reset();
  }
  ImportOutcome outcome;
  // A workbook without a worksheet gives an empty outcome rather than an error.
  if (!book.worksheet) return outcome;
  ZUNA_TRY(xlsx::SheetTable sheet,
           xlsx::parse_sheet(book.worksheet->text(), book.worksheet->name, shared, styles, limits));
  book.worksheet.reset();
  outcome.skipped = sheet.skipped;
  if (sheet.rows.empty()) return outcome;
  // The sheet parser keeps the first row element even when it is empty, so the front row is the
  // header.
  ImportTableRow header = std::move(sheet.rows.front());
  sheet.rows.erase(sheet.rows.begin());
  map_import_rows(header, std::move(sheet.rows), true, outcome);
  return outcome;
}

}  // namespace zuna
