#include <array>

#include "import_texts.hpp"
#include "limit_error.hpp"
#include "utf8.hpp"
#include "xlsx_parts.hpp"
#include "xlsx_text.hpp"

namespace zuna::xlsx {
namespace {

// XFD, the last column a workbook can have. A reference beyond it is
// refused, so no row is ever sized by a made-up column.
constexpr std::uint64_t kLastColumn = 16383;

// The column of a cell reference such as "B7": its leading letters.
// Nothing when it does not start with a letter.
std::optional<std::uint64_t> column_of(std::string_view reference) {
  std::uint64_t col = 0;
  std::size_t letters = 0;
  for (char c : reference) {
    std::uint64_t value;
    if (c >= 'A' && c <= 'Z') value = static_cast<std::uint64_t>(c - 'A' + 1);
    else if (c >= 'a' && c <= 'z') value = static_cast<std::uint64_t>(c - 'a' + 1);
    else break;
    col = col > (UINT64_MAX - value) / 26 ? UINT64_MAX : col * 26 + value;
    ++letters;
  }
  if (letters == 0) return std::nullopt;
  return col - 1;
}

class SheetReader {
 public:
  SheetReader(std::string_view entry_name, const SharedStrings& shared, const StyleZeroCounts& styles,
              const ImportLimits& limits)
      : entry_name_(entry_name), shared_(shared), styles_(styles), limits_(limits) {}

  Result<SheetTable> read(std::string_view part) {
    // A row still open at the end of input is not finished.
    ZUNA_CHECK(read_events(part, entry_name_, [&](const xml::Event& event) -> Status {
      switch (event.kind) {
        case xml::EventKind::Start:
        case xml::EventKind::Empty:
          return open(event);
        case xml::EventKind::End:
          return close(xml::local_name(event.name));
        case xml::EventKind::Text:
        case xml::EventKind::CData:
        case xml::EventKind::Reference:
          if (collecting_) {
            char buffer[4];
            ZUNA_TRY(const std::string_view piece, event_text(event, buffer));
            return collect_text(piece, collected_, total_, limits_);
          }
          return {};
        default:
          return {};
      }
    }));
    return std::move(table_);
  }

 private:
  Status open(const xml::Event& event) {
    const bool empty = event.kind == xml::EventKind::Empty;
    const std::string_view name = xml::local_name(event.name);
    if (name == "row") {
      if (rows_read_ >= limits_.max_rows) return limit_error(import_text::kXlsxRows, limits_.max_rows, rows_read_ + 1);
      ++rows_read_;
      // Rows of a list are alike: room for as much text as the last one
      // saves growing the buffer cell by cell.
      row_ = ImportTableRow{};
      row_.bytes().reserve(last_row_size_);
      cells_in_row_ = 0;
      in_row_ = true;
      if (empty) finish_row();
    } else if (name == "c" && in_row_) {
      if (cells_in_row_ >= limits_.max_rows) {
        return limit_error(import_text::kXlsxCellsPerRow, limits_.max_rows, cells_in_row_ + 1);
      }
      ++cells_in_row_;
      ZUNA_CHECK(read_cell_attributes(event));
      if (empty && column_) ZUNA_CHECK(store_cell());
      if (empty) column_.reset();
    } else if ((name == "v" || name == "t") && !empty && column_) {
      collecting_ = true;
    }
    return {};
  }

  Status close(std::string_view name) {
    if (name == "v" || name == "t") {
      collecting_ = false;
    } else if (name == "c" && in_row_) {
      if (column_) ZUNA_CHECK(store_cell());
      column_.reset();
      collecting_ = false;
    } else if (name == "row" && in_row_) {
      finish_row();
    }
    return {};
  }

  Status read_cell_attributes(const xml::Event& tag) {
    column_.reset();
    collected_.resize(0);
    collecting_ = false;
    static constexpr std::array<std::string_view, 3> kNames = {"r", "t", "s"};
    std::array<std::optional<std::string_view>, 3> values;
    if (!xml::find_attributes(tag.content, kNames, values, scratch_)) return unreadable();
    const auto& [reference, type, style] = values;
    if (reference) {
      const auto column = column_of(*reference);
      if (column && *column > kLastColumn) return unreadable();
      if (column) column_ = static_cast<std::uint32_t>(*column);
    }
    type_.assign(type.value_or(std::string_view{}));
    style_ = style ? parse_decimal(*style).value_or(0) : 0;
    return {};
  }

  Status store_cell() {
    const std::string_view raw = collected_.view();
    if (raw.size() > limits_.max_field_bytes) {
      return limit_error(import_text::kXlsxCellStore, limits_.max_field_bytes, raw.size());
    }
    std::string_view text = raw;
    if (type_ == "b") {
      text = utf8::trim_white_space(raw) == "1" ? "TRUE" : "FALSE";
    } else if (type_ == "s") {
      const auto index = parse_decimal(utf8::trim_white_space(raw));
      text = index && *index < shared_.size() ? shared_.at(static_cast<std::size_t>(*index)) : std::string_view{};
    }
    // Zeros the number format keeps in front of a number; an empty cell
    // stays empty rather than becoming a made-up number.
    std::uint64_t padding = 0;
    if ((type_.empty() || type_ == "n") && style_ < styles_.size() && !text.empty()) {
      const std::uint64_t zeros = styles_[static_cast<std::size_t>(style_)];
      if (text.size() < zeros) {
        padding = zeros - text.size();
        if (total_ + padding > limits_.max_total_chars) {
          return limit_error(import_text::kXlsxTotalChars, limits_.max_total_chars, total_ + padding);
        }
        total_ += padding;
      }
    }
    const std::uint64_t length = padding + text.size();
    if (length > limits_.max_field_bytes) {
      return limit_error(import_text::kXlsxFieldBytes, limits_.max_field_bytes, length);
    }
    if (total_ + length > limits_.max_total_chars) {
      return limit_error(import_text::kXlsxTotalChars, limits_.max_total_chars, total_ + length);
    }
    total_ += length;
    SecretString& bytes = row_.bytes();
    const std::size_t begin = bytes.size();
    for (std::uint64_t i = 0; i < padding; ++i) bytes.push_back('0');
    bytes.append(text);
    row_.claim_cell(*column_, begin);
    return {};
  }

  void finish_row() {
    last_row_size_ = row_.bytes().size();
    row_.seal();
    // The first row element is the header, even when it is empty.
    if (rows_read_ == 1 || row_.has_text()) {
      table_.rows.push_back(std::move(row_));
    } else {
      ++table_.skipped;
    }
    row_ = ImportTableRow{};
    in_row_ = false;
  }

  std::string_view entry_name_;
  const SharedStrings& shared_;
  const StyleZeroCounts& styles_;
  const ImportLimits& limits_;
  SheetTable table_;
  ImportTableRow row_;
  std::size_t last_row_size_ = 0;
  std::uint64_t rows_read_ = 0;
  std::uint64_t cells_in_row_ = 0;
  std::uint64_t total_ = 0;
  bool in_row_ = false;
  // The open cell: its column (none for a cell that is never stored), type
  // and style, and the text collected from its v and t elements.
  std::optional<std::uint32_t> column_;
  std::string type_;
  std::uint64_t style_ = 0;
  SecretString collected_;
  bool collecting_ = false;
  std::array<std::string, 3> scratch_;
};

}  // namespace

Result<SheetTable> parse_sheet(std::string_view part, std::string_view entry_name, const SharedStrings& shared,
                               const StyleZeroCounts& styles, const ImportLimits& limits) {
  return SheetReader(entry_name, shared, styles, limits).read(part);
}

}  // namespace zuna::xlsx
