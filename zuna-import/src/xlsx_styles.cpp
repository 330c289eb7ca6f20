#include <algorithm>
#include <unordered_map>

#include "import_texts.hpp"
#include "limit_error.hpp"
#include "xlsx_parts.hpp"
#include "xlsx_text.hpp"

namespace zuna::xlsx {
namespace {

// Only a format of zeros alone keeps leading zeros ("0000000000" for a tax
// number); in "#,##0.00" the zeros stand for digits and decimals. Bracketed
// sections (a locale as in "[$-41F]0000000000", a colour, a condition) print
// nothing of the number and do not count; any other text still does.
std::uint64_t zero_count(std::string_view format_code, std::uint64_t max) {
  std::uint64_t zeros = 0;
  while (!format_code.empty()) {
    if (format_code.front() == '[') {
      const std::size_t close = format_code.find(']');
      if (close == std::string_view::npos) return 0;
      format_code.remove_prefix(close + 1);
    } else if (format_code.front() == '0') {
      ++zeros;
      format_code.remove_prefix(1);
    } else {
      return 0;
    }
  }
  return std::min(zeros, max);
}

}  // namespace

Result<StyleZeroCounts> parse_styles(std::string_view part, std::string_view entry_name, const ImportLimits& limits) {
  std::unordered_map<std::uint64_t, std::uint64_t> formats;
  StyleZeroCounts styles;
  std::string scratch;
  bool in_cell_xfs = false;
  ZUNA_CHECK(read_events(part, entry_name, [&](const xml::Event& event) -> Status {
    const std::string_view name = xml::local_name(event.name);
    if (event.kind == xml::EventKind::End) {
      if (name == "cellXfs") in_cell_xfs = false;
      return {};
    }
    if (event.kind != xml::EventKind::Start && event.kind != xml::EventKind::Empty) return {};
    if (name == "numFmt") {
      ZUNA_TRY(const auto id, attribute_number(event, "numFmtId", scratch));
      const std::uint64_t format_id = id.value_or(0);
      ZUNA_TRY(const auto code, attribute_text(event, "formatCode", scratch));
      formats[format_id] = zero_count(code.value_or(std::string_view{}), limits.max_field_bytes);
    } else if (name == "cellXfs") {
      // An empty <cellXfs/> holds no styles and opens nothing.
      in_cell_xfs = event.kind == xml::EventKind::Start;
    } else if (name == "xf" && in_cell_xfs) {
      ZUNA_TRY(const auto id, attribute_number(event, "numFmtId", scratch));
      const auto found = formats.find(id.value_or(0));
      const std::uint64_t zeros = found == formats.end() ? 0 : found->second;
      if (styles.size() >= limits.max_field_bytes) {
        return limit_error(import_text::kXlsxStyleCount, limits.max_field_bytes, styles.size() + 1);
      }
      styles.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(zeros, limits.max_field_bytes)));
    }
    return {};
  }));
  return styles;
}

}  // namespace zuna::xlsx
