#pragma once
// Turning the events and attributes of a workbook part into text and
// numbers, with the checks every part shares.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "xml_pull_reader.hpp"
#include "zuna/error.hpp"
#include "zuna/import/import_model.hpp"
#include "zuna/secret.hpp"

namespace zuna::xlsx {

// The failure for an unreadable workbook, a part's malformed XML included.
std::unexpected<VaultError> unreadable();
// The failure for a part that declares a document type or an entity.
std::unexpected<VaultError> declaration_refused(std::string_view entry_name);
// The failure for an event that is neither text nor expected: an error
// event gives the unreadable text, a document type the refusal.
std::unexpected<VaultError> event_failure(const xml::Event& event, std::string_view entry_name);

// Hands every event of a part to `handler` (returning Status) up to the
// end of input; an error event or a document type ends the reading.
template <typename Handler>
Status read_events(std::string_view part, std::string_view entry_name, Handler&& handler) {
  xml::PullReader reader(part);
  for (;;) {
    const xml::Event event = reader.next();
    if (event.kind == xml::EventKind::Eof) return {};
    if (event.kind == xml::EventKind::Error || event.kind == xml::EventKind::DocType) {
      return event_failure(event, entry_name);
    }
    ZUNA_CHECK(handler(event));
  }
}

// The text of a text, CDATA or reference event; a reference's character is
// written into `buffer`.
Result<std::string_view> event_text(const xml::Event& event, char (&buffer)[4]);

// Appends `piece` to `text` unless the text would pass the field limit or
// `total` the total limit; `total` grows by the piece.
Status collect_text(std::string_view piece, SecretString& text, std::uint64_t& total, const ImportLimits& limits);

// An optional "+" and decimal digits that fit in 64 bits; nothing otherwise.
std::optional<std::uint64_t> parse_decimal(std::string_view text) noexcept;

// An attribute as text or as a number; nothing when absent (or, as a
// number, when it is not one).
Result<std::optional<std::string_view>> attribute_text(const xml::Event& tag, std::string_view name,
                                                       std::string& scratch);
Result<std::optional<std::uint64_t>> attribute_number(const xml::Event& tag, std::string_view name,
                                                      std::string& scratch);

}  // namespace zuna::xlsx
