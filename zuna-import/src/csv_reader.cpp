/*
 * Turns delimited bytes into import rows. The input is checked for size, freed of a byte order
 * mark and, if it is not UTF-8, decoded from Windows-1254; the first line then decides the
 * delimiter. CsvSplitter walks the text once and builds a table of sealed rows, enforcing the
 * limits as it stores bytes. The first table row becomes the header and the others go to
 * map_import_rows, which fills the outcome. Exceeding a limit fails the whole import instead of
 * cutting the list short.
 */
#include "zuna/import/csv_reader.hpp"

#include <array>
#include <string_view>

#include "import_texts.hpp"
#include "limit_error.hpp"
#include "utf8.hpp"
#include "windows1254.hpp"
#include "zuna/import/row_mapping.hpp"

namespace zuna {
namespace {

// Counts the candidates in the first line, inside quotes too. Tabs must outnumber both others and
// semicolons must outnumber commas, so a tie falls to the later choice: "a;b,c" is split at the
// comma.
char choose_delimiter(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.size() < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  for (char c : line) {
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (tabs > commas && tabs > semicolons) return '\t';
  if (semicolons > commas) return ';';
  return ',';
}

// What a byte means to the splitter outside quotes.
enum ByteClass : std::uint8_t { kPlain, kBlank, kSpecial };

// A state machine over one text. The current field is the tail of row_.bytes() from field_start_
// on; content_ tells whether that field holds more than blanks, and in_quotes_ whether delimiters
// and line ends are plain text. Call split() once, then take the table and the skipped count.
class CsvSplitter {
 public:
  CsvSplitter(const ImportLimits& limits, char delimiter) : limits_(limits), delimiter_(delimiter) {
    for (int b = 0; b < 256; ++b) classes_[b] = kPlain;
    for (unsigned char b : {'\t', '\v', '\f', ' '}) classes_[b] = kBlank;
    for (unsigned char b : {'\n', '\r', '"'}) classes_[b] = kSpecial;
    // Must come after the blank bytes are set: with a tab delimiter this replaces kBlank, and
    // otherwise a run of text would swallow the delimiter.
    classes_[static_cast<unsigned char>(delimiter)] = kSpecial;
  }

  Status split(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
      const char b = text[i];
      if (in_quotes_) {
        if (b == '"') {
          // A doubled quote inside quotes stands for one quote: "a""b" in quotes is stored as a"b.
          // A single one ends the quoted part, and what follows up to the delimiter is added to
          // the same field.
          if (i + 1 < n && text[i + 1] == '"') {
            ZUNA_CHECK(store(text.substr(i, 1)));
            content_ = true;
            i += 2;
          } else {
            in_quotes_ = false;
            ++i;
          }
          continue;
        }
        std::size_t end = text.find('"', i);
        if (end == std::string_view::npos) end = n;
        const std::string_view run = text.substr(i, end - i);
        ZUNA_CHECK(store(run));
        // Blanks alone do not count as content, even in quotes, so finish_field empties such a
        // field.
        if (!content_) content_ = run.find_first_not_of("\t\n\v\f\r ") != std::string_view::npos;
        i = end;
        continue;
      }
      // A quote opens a quoted part only as the first byte of a field; in ab"c it is kept as text.
      if (b == '"' && field_length() == 0 && !content_) {
        in_quotes_ = true;
        ++i;
      } else if (b == delimiter_) {
        ZUNA_CHECK(finish_field());
        ++i;
      } else if (b == '\n' || b == '\r') {
        ZUNA_CHECK(finish_field());
        ZUNA_CHECK(finish_row());
        // "\r\n" is one line end; taking its bytes separately would add a blank row after each
        // line.
        i += (b == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
      } else {
        // A run of ordinary bytes; a quote after other bytes is one of them.
        std::size_t end = i + 1;
        bool plain = classes_[static_cast<unsigned char>(b)] == kPlain || b == '"';
        while (end < n) {
          const auto cls = classes_[static_cast<unsigned char>(text[end])];
          if (cls == kSpecial && text[end] != '"') break;
          plain = plain || cls == kPlain || text[end] == '"';
          ++end;
        }
        ZUNA_CHECK(store(text.substr(i, end - i)));
        content_ = content_ || plain;
        i = end;
      }
    }
    // Closes a last row that has no line end. After a final line end all three conditions are
    // false, so no extra row appears.
    if (field_length() > 0 || content_ || fields_in_row_ > 0) {
      ZUNA_CHECK(finish_field());
      ZUNA_CHECK(finish_row());
    }
    return {};
  }

  ImportTable& table() noexcept { return table_; }
  std::uint64_t skipped() const noexcept { return skipped_; }

 private:
  std::size_t field_length() const noexcept { return row_.bytes().size() - field_start_; }

  // Stores the bytes of `run` one after another, failing at the first byte
  // that would pass a limit.
  Status store(std::string_view run) {
    const std::uint64_t field = field_length();
    // The room left under each limit, held at zero so that the unsigned subtraction cannot wrap.
    // With a limit of 256 and 250 bytes stored, the room is 6; a run of 10 is refused whole and
    // reported as 257 found.
    const std::uint64_t room_field = field >= limits_.max_field_bytes ? 0 : limits_.max_field_bytes - field;
    const std::uint64_t room_total = total_ >= limits_.max_total_chars ? 0 : limits_.max_total_chars - total_;
    if (run.size() > room_field || run.size() > room_total) {
      // The byte that fails is the first past either room; the field limit
      // is checked before the total for the same byte.
      if (room_field <= room_total) {
        return limit_error(import_text::kCsvFieldBytes, limits_.max_field_bytes, field + room_field + 1);
      }
      return limit_error(import_text::kCsvTotalChars, limits_.max_total_chars, total_ + room_total + 1);
    }
    row_.bytes().append(run);
    total_ += run.size();
    return {};
  }

  Status finish_field() {
    // Tested before the count grows, so a row may have exactly max_rows fields.
    if (fields_in_row_ >= limits_.max_rows) {
      return limit_error(import_text::kCsvFieldsPerRow, limits_.max_rows, fields_in_row_ + 1);
    }
    SecretString& bytes = row_.bytes();
    if (content_) {
      if (!utf8::is_valid(bytes.view().substr(field_start_))) return format_error(import_text::kCsvFieldNotUtf8);
    } else {
      // Takes the blanks out of the row's buffer, though they stay counted in total_.
      bytes.resize(field_start_);
    }
    // Empty fields are claimed too, because the row's width counts them and the positional mapping
    // depends on that width. The claim runs to the end of the buffer, so it must come before the
    // next field's bytes.
    row_.claim_cell(static_cast<std::uint32_t>(fields_in_row_), field_start_);
    ++fields_in_row_;
    field_start_ = bytes.size();
    content_ = false;
    return {};
  }

  // Blank rows and the header count towards max_rows: with a limit of 1000, the header leaves
  // space for 999 further rows.
  Status finish_row() {
    if (rows_completed_ >= limits_.max_rows) {
      return limit_error(import_text::kCsvRows, limits_.max_rows, rows_completed_ + 1);
    }
    ++rows_completed_;
    row_.seal();
    // Read before the row is moved away; it sizes the next row's buffer on the guess that
    // neighbouring rows are about equally long.
    const std::size_t size_hint = row_.bytes().size();
    // The first row is kept even when blank, since import_csv takes it as the header; otherwise
    // the first data row would slide into that place.
    if (rows_completed_ == 1 || row_.has_text()) {
      table_.push_back(std::move(row_));
    } else {
      ++skipped_;
    }
    row_ = ImportTableRow{};
    row_.bytes().reserve(size_hint);
    fields_in_row_ = 0;
    field_start_ = 0;
    return {};
  }

  // Held by reference, so the limits must outlive the splitter.
  const ImportLimits& limits_;
  const char delimiter_;
  std::array<ByteClass, 256> classes_{};
  ImportTable table_;
  ImportTableRow row_;
  std::size_t field_start_ = 0;
  std::uint64_t fields_in_row_ = 0;
  std::uint64_t rows_completed_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t skipped_ = 0;
  bool in_quotes_ = false;
  bool content_ = false;
};

}  // namespace

Result<ImportOutcome> import_csv(std::span<const std::uint8_t> input, const ImportLimits& limits) {
  if (input.size() > limits.max_input_bytes) {
    return limit_error(import_text::kCsvInputBytes, limits.max_input_bytes, input.size());
  }
  std::span<const std::uint8_t> rest = input;
  // Drops the UTF-8 byte order mark, which would otherwise become part of the first header cell.
  if (rest.size() >= 3 && rest[0] == 0xEF && rest[1] == 0xBB && rest[2] == 0xBF) rest = rest.subspan(3);

  ImportOutcome outcome;
  // Declared out here because text may view it until the split is done.
  SecretString decoded;
  std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  if (!utf8::is_valid(rest)) {
    decoded = decode_windows1254(rest);
    text = decoded.view();
    outcome.warnings.emplace_back(import_text::kCsvWindows1254);
  }
  if (text.empty()) return outcome;

  CsvSplitter splitter(limits, choose_delimiter(text));
  ZUNA_CHECK(splitter.split(text));
  // Set before the mapping, which adds its own skipped rows to this count.
  outcome.skipped = splitter.skipped();
  ImportTable& table = splitter.table();
  if (table.empty()) return outcome;
  ImportTableRow header = std::move(table.front());
  table.erase(table.begin());
  map_import_rows(header, std::move(table), false, outcome);
  return outcome;
}

}  // namespace zuna
