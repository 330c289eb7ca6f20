#pragma once
// A pull reader for the XML parts of a workbook: UTF-8 only, no document
// type processing, no entities beyond the five predefined ones and character
// references. Text comes as it stands, without line-end normalisation, and
// references come as events of their own.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuna::xml {

enum class EventKind : std::uint8_t {
  Start,
  End,
  Empty,
  Text,
  CData,
  Comment,
  Declaration,
  ProcessingInstruction,
  // A document type or entity declaration; the reader goes no further.
  DocType,
  Reference,
  Eof,
  Error,
};

struct Event {
  EventKind kind = EventKind::Eof;
  // Tags: the qualified name. References: the text between "&" and ";".
  std::string_view name;
  // Text and CDATA: the bytes. Tags: the attributes, as written.
  std::string_view content;
};

class PullReader {
 public:
  explicit PullReader(std::string_view document) : doc_(document) {}
  // After an error or a document type, every further event is an error.
  Event next();

 private:
  Event fail() {
    failed_ = true;
    return {EventKind::Error, {}, {}};
  }
  Event markup();
  Event end_tag();
  Event start_tag();
  std::string_view name_at(std::size_t at) const noexcept;

  std::string_view doc_;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool failed_ = false;
  // Where the names of the open elements start.
  std::vector<std::uint32_t> open_;
};

// The name after the last ":".
std::string_view local_name(std::string_view qualified) noexcept;

// What a reference stands for; nothing when it is malformed, names code
// point 0 or no scalar value, or is not one of the predefined entities.
std::optional<char32_t> resolve_reference(std::string_view body) noexcept;

struct AttributeFault {};

// Walks the attributes of a tag in order up to the one named `wanted` and
// gives its value with references resolved (into `scratch` where needed).
// Nothing when no attribute has the name; a fault when an attribute met on
// the way is malformed or repeated, or the value holds a bad reference.
std::expected<std::optional<std::string_view>, AttributeFault> find_attribute(std::string_view attributes,
                                                                              std::string_view wanted,
                                                                              std::string& scratch);

// The same for several names in one walk, which ends once all are found:
// a fault counts when it comes before the last of them, as it would for
// one walk per name. `values[i]` and `scratch[i]` belong to `wanted[i]`.
std::expected<void, AttributeFault> find_attributes(std::string_view attributes,
                                                    std::span<const std::string_view> wanted,
                                                    std::span<std::optional<std::string_view>> values,
                                                    std::span<std::string> scratch);

}  // namespace zuna::xml
