/*
 * Shared helpers of the part parsers: they build the failures, turn XML events into checked UTF-8
 * text, and read attributes as text or numbers. Text flows from event_text, which validates or
 * decodes one piece, to collect_text, which enforces the limits while appending it. The running
 * total belongs to the caller and spans all the texts of a part.
 */
#include "xlsx_text.hpp"

#include "import_texts.hpp"
#include "limit_error.hpp"
#include "utf8.hpp"

namespace zuna::xlsx {

namespace {
// Entry names come from the file: shown cut and without control bytes.
constexpr std::size_t kShownNameChars = 120;
}  // namespace

std::unexpected<VaultError> unreadable() { return format_error(import_text::kXlsxUnreadable); }

std::unexpected<VaultError> declaration_refused(std::string_view entry_name) {
  return format_error(std::string(import_text::kXlsxDeclarationBefore) + utf8::display_text(entry_name, kShownNameChars) +
                      std::string(import_text::kXlsxDeclarationAfter));
}

std::unexpected<VaultError> event_failure(const xml::Event& event, std::string_view entry_name) {
  if (event.kind == xml::EventKind::DocType) return declaration_refused(entry_name);
  return unreadable();
}

// The result borrows either the document or `buffer`, so it must be used before `buffer` is reused
// or goes out of scope.
Result<std::string_view> event_text(const xml::Event& event, char (&buffer)[4]) {
  switch (event.kind) {
    case xml::EventKind::Text:
      if (!utf8::is_valid(event.content)) return format_error(import_text::kXlsxTextNotUtf8);
      return event.content;
    case xml::EventKind::CData:
      if (!utf8::is_valid(event.content)) return format_error(import_text::kXlsxCdataNotUtf8);
      return event.content;
    // Callers pass only references besides the two kinds above.
    default: {
      const auto cp = xml::resolve_reference(event.name);
      if (!cp) return unreadable();
      return std::string_view(buffer, utf8::encode(*cp, buffer));
    }
  }
}

// Both limits are checked before anything changes, so a refused piece leaves `text` and `total` as
// they were. Reaching a limit exactly is allowed.
Status collect_text(std::string_view piece, SecretString& text, std::uint64_t& total, const ImportLimits& limits) {
  const std::uint64_t length = text.size() + piece.size();
  if (length > limits.max_field_bytes) {
    return limit_error(import_text::kXlsxFieldChars, limits.max_field_bytes, length);
  }
  if (total + piece.size() > limits.max_total_chars) {
    return limit_error(import_text::kXlsxTotalChars, limits.max_total_chars, total + piece.size());
  }
  text.append(piece);
  total += piece.size();
  return {};
}

// "+12" gives 12, while "+", "-1" and "1.0" give nothing.
std::optional<std::uint64_t> parse_decimal(std::string_view text) noexcept {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, because the product itself could wrap.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// A failure means malformed attributes; an absent one is a success holding nothing. The view may
// point into `scratch`, so the next call with the same `scratch` can invalidate it.
Result<std::optional<std::string_view>> attribute_text(const xml::Event& tag, std::string_view name,
                                                       std::string& scratch) {
  auto found = xml::find_attribute(tag.content, name, scratch);
  if (!found) return unreadable();
  return *found;
}

Result<std::optional<std::uint64_t>> attribute_number(const xml::Event& tag, std::string_view name,
                                                      std::string& scratch) {
  ZUNA_TRY(const auto text, attribute_text(tag, name, scratch));
  if (!text) return std::nullopt;
  return parse_decimal(*text);
}

}  // namespace zuna::xlsx
