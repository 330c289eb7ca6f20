/*
 * Builds the shared-string table from its workbook part. Text events inside a t element of an si
 * element are gathered in one buffer, and the end of the si commits that buffer as the next
 * string. Cells refer to strings by position, so each si must add exactly one entry, in document
 * order.
 */
#include <algorithm>

#include "import_texts.hpp"
#include "limit_error.hpp"
#include "xlsx_parts.hpp"
#include "xlsx_text.hpp"

namespace zuna::xlsx {

Result<SharedStrings> parse_shared_strings(std::string_view part, std::string_view entry_name,
                                           const ImportLimits& limits) {
  SharedStrings strings;
  // References only shrink text, so the part's length bounds all texts.
  strings.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(part.size(), limits.max_total_chars)));
  SecretString current;
  std::uint64_t total = 0;
  bool in_si = false;
  bool in_t = false;
  auto commit = [&](std::string_view text) -> Status {
    // Empty strings add nothing to the character total, so the number of strings needs a bound of
    // its own.
    if (strings.size() >= limits.max_total_chars) {
      return limit_error(import_text::kXlsxSharedStringCount, limits.max_total_chars, strings.size() + 1);
    }
    strings.push_back(text);
    in_si = false;
    return {};
  };

  ZUNA_CHECK(read_events(part, entry_name, [&](const xml::Event& event) -> Status {
    switch (event.kind) {
      case xml::EventKind::Start: {
        const std::string_view name = xml::local_name(event.name);
        if (name == "si") {
          // Emptied here and not at each t, so the runs of a rich text join: "Ab" and "c" in two t
          // elements give "Abc".
          current.resize(0);
          in_si = true;
        } else if (name == "t" && in_si) {
          in_t = true;
        }
        return {};
      }
      case xml::EventKind::End: {
        const std::string_view name = xml::local_name(event.name);
        if (name == "t") in_t = false;
        if (name == "si") return commit(current.view());
        return {};
      }
      case xml::EventKind::Empty:
        // An empty si still takes an index; skipping it would shift every later reference.
        if (xml::local_name(event.name) == "si") return commit({});
        return {};
      case xml::EventKind::Text:
      case xml::EventKind::CData:
      case xml::EventKind::Reference:
        if (in_si && in_t) {
          char buffer[4];
          ZUNA_TRY(const std::string_view piece, event_text(event, buffer));
          return collect_text(piece, current, total, limits);
        }
        return {};
      default:
        return {};
    }
  }));
  return strings;
}

}  // namespace zuna::xlsx
