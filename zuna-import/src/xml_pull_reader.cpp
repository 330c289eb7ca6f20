/*
 * Splits an XML document into events, one per call of next(), each made from the construct at
 * pos_, which then moves past it. Names and contents are views into the document, so it must
 * outlive the events. Start tags push the offset of their name on open_, and an end tag must match
 * the top one. Attributes are parsed only on request, from the content of a tag event, and values
 * with references are decoded into the caller's scratch strings. Once failed_ is set, every
 * further call returns an error event.
 */
#include "xml_pull_reader.hpp"

#include <array>
#include <cstring>
#include <unordered_set>

#include "utf8.hpp"

namespace zuna::xml {
namespace {

bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool ends_name(char c) noexcept { return is_space(c) || c == '/' || c == '>'; }

// Any byte from 0x80 up is accepted, so names in other scripts pass without being decoded.
bool starts_name(char c) noexcept {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':' || b >= 0x80;
}

// Only `text` is folded, so `prefix` must be given in upper case.
bool starts_with_ascii_nocase(std::string_view text, std::string_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool equals_ascii_nocase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && starts_with_ascii_nocase(a, b);
}

// The body of a reference starting at `amp` (an "&"), or nothing when no
// ";" closes it before a byte that cannot be part of it.
std::optional<std::string_view> reference_body(std::string_view text, std::size_t amp) noexcept {
  std::size_t i = amp + 1;
  while (i < text.size() && text[i] != ';') {
    const char c = text[i];
    // These bytes end the search, so a bare "&" as in "a & b;" is not paired with a distant ";".
    if (is_space(c) || c == '<' || c == '&' || c == '"' || c == '\'') return std::nullopt;
    ++i;
  }
  // "&;" has no body and is refused too. The body leaves out both delimiters, which is why callers
  // step over its size plus 2.
  if (i >= text.size() || i == amp + 1) return std::nullopt;
  return text.substr(amp + 1, i - amp - 1);
}

}  // namespace

// "x:row" and "row" both give "row"; the prefix is dropped without looking up its namespace.
std::string_view local_name(std::string_view qualified) noexcept {
  const std::size_t colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::optional<char32_t> resolve_reference(std::string_view body) noexcept {
  if (body.size() >= 2 && body[0] == '#') {
    // Only a lower-case "x" marks hex; in "#X41" the "X" fails as a decimal digit.
    const bool hex = body[1] == 'x';
    std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
      std::uint32_t d;
      if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
      else return std::nullopt;
      value = value * (hex ? 16 : 10) + d;
      // Checked after each digit, which keeps the next multiplication within 32 bits however long
      // the number is. "#x41" runs through 4 to 4 * 16 + 1 = 65, the letter "A".
      if (value > 0x10FFFF) return std::nullopt;
    }
    // Surrogates are not scalar values and have no UTF-8 form.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
  }
  if (body == "amp") return U'&';
  if (body == "lt") return U'<';
  if (body == "gt") return U'>';
  if (body == "quot") return U'"';
  if (body == "apos") return U'\'';
  // Document types end the reading, so no entity beyond the five predefined ones can have been
  // declared.
  return std::nullopt;
}

Event PullReader::next() {
  if (failed_) return {EventKind::Error, {}, {}};
  if (!started_) {
    started_ = true;
    // Only UTF-8: a byte order mark of UTF-16 or UTF-32, or a zero byte
    // among the first two, means another encoding.
    if (doc_.size() >= 2 && (doc_[0] == '\0' || doc_[1] == '\0' || doc_.starts_with("\xFE\xFF") ||
                             doc_.starts_with("\xFF\xFE"))) {
      return fail();
    }
    if (doc_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }
  // Elements still open do not make this an error; the consumer just gets no end events for them.
  if (pos_ >= doc_.size()) return {EventKind::Eof, {}, {}};
  const char c = doc_[pos_];
  if (c == '<') return markup();
  if (c == '&') {
    const auto body = reference_body(doc_, pos_);
    if (!body) return fail();
    pos_ += body->size() + 2;
    return {EventKind::Reference, *body, {}};
  }
  const char* start = doc_.data() + pos_;
  const std::size_t left = doc_.size() - pos_;
  const void* lt = std::memchr(start, '<', left);
  const std::size_t run = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - start) : left;
  // Searches only up to the "<" found above, so the run ends at whichever comes first: "ab&amp;c<"
  // gives "ab". The first byte is neither of the two, so the text is never empty and pos_ always
  // advances.
  const void* amp = std::memchr(start, '&', run);
  const std::size_t length = amp ? static_cast<std::size_t>(static_cast<const char*>(amp) - start) : run;
  pos_ += length;
  return {EventKind::Text, {}, {start, length}};
}

Event PullReader::markup() {
  const std::string_view rest = doc_.substr(pos_);
  if (rest.size() < 2) return fail();
  switch (rest[1]) {
    case '/':
      return end_tag();
    case '?': {
      // Starts behind "<?" so that the "?" of "<?>" cannot also serve as the closing one.
      const std::size_t close = rest.find("?>", 2);
      if (close == std::string_view::npos) return fail();
      std::size_t target_end = 2;
      while (target_end < close && !is_space(rest[target_end])) ++target_end;
      const std::string_view target = rest.substr(2, target_end - 2);
      const std::string_view body = rest.substr(target_end, close - target_end);
      pos_ += close + 2;
      if (target != "xml") return {EventKind::ProcessingInstruction, target, body};
      std::string scratch;
      const auto encoding = find_attribute(body, "encoding", scratch);
      if (!encoding) return fail();
      // A declaration without an encoding passes, as does "utf-8" in any letter case.
      if (*encoding && !equals_ascii_nocase(**encoding, "UTF-8")) return fail();
      return {EventKind::Declaration, target, body};
    }
    case '!': {
      if (rest.starts_with("<!--")) {
        // Starts behind the opening dashes, since "<!-->" would otherwise close itself.
        const std::size_t close = rest.find("-->", 4);
        if (close == std::string_view::npos) return fail();
        pos_ += close + 3;
        return {EventKind::Comment, {}, rest.substr(4, close - 4)};
      }
      if (rest.starts_with("<![CDATA[")) {
        const std::size_t close = rest.find("]]>", 9);
        if (close == std::string_view::npos) return fail();
        pos_ += close + 3;
        return {EventKind::CData, {}, rest.substr(9, close - 9)};
      }
      if (starts_with_ascii_nocase(rest.substr(2), "DOCTYPE") || starts_with_ascii_nocase(rest.substr(2), "ENTITY")) {
        // Set here because this event is not an error event, yet nothing after it may be read.
        failed_ = true;
        return {EventKind::DocType, {}, {}};
      }
      return fail();
    }
    default:
      return start_tag();
  }
}

// The end of a name follows from its first byte, so open_ needs to store no more than an offset.
std::string_view PullReader::name_at(std::size_t at) const noexcept {
  std::size_t end = at;
  while (end < doc_.size() && !ends_name(doc_[end])) ++end;
  return doc_.substr(at, end - at);
}

Event PullReader::end_tag() {
  const std::string_view name = name_at(pos_ + 2);
  if (name.empty()) return fail();
  std::size_t i = pos_ + 2 + name.size();
  while (i < doc_.size() && is_space(doc_[i])) ++i;
  if (i >= doc_.size() || doc_[i] != '>') return fail();
  // Compares the names as written, prefix included: "</x:row>" does not close "<row>".
  if (open_.empty() || name_at(open_.back()) != name) return fail();
  open_.pop_back();
  pos_ = i + 1;
  return {EventKind::End, name, {}};
}

Event PullReader::start_tag() {
  // markup() has made sure that a byte follows the "<".
  if (!starts_name(doc_[pos_ + 1])) return fail();
  const std::string_view name = name_at(pos_ + 1);
  const std::size_t area = pos_ + 1 + name.size();
  // The tag ends at the first ">" outside a quoted value.
  char quote = 0;
  std::size_t i = area;
  for (; i < doc_.size(); ++i) {
    const char c = doc_[i];
    // Inside a value only the same kind of quote ends it, so the ">" in <a b="x>y"> does not end
    // the tag.
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (i >= doc_.size()) return fail();
  const bool empty = i > area && doc_[i - 1] == '/';
  const std::string_view attributes = doc_.substr(area, i - area - (empty ? 1 : 0));
  // An empty element is not pushed and gets no end event; consumers must treat its single event as
  // both opening and closing.
  if (!empty) {
    // Offsets are stored in 32 bits, so a start tag beyond that range is refused rather than cut
    // to a wrong position.
    if (pos_ + 1 > UINT32_MAX) return fail();
    open_.push_back(static_cast<std::uint32_t>(pos_ + 1));
  }
  pos_ = i + 1;
  return {empty ? EventKind::Empty : EventKind::Start, name, attributes};
}

std::expected<std::optional<std::string_view>, AttributeFault> find_attribute(std::string_view attributes,
                                                                              std::string_view wanted,
                                                                              std::string& scratch) {
  std::optional<std::string_view> value;
  if (!find_attributes(attributes, {&wanted, 1}, {&value, 1}, {&scratch, 1})) return std::unexpected(AttributeFault{});
  return value;
}

// `values` and `scratch` run parallel to `wanted` and need at least as many elements. The walk
// ends once every wanted name is found, so whatever follows the last of them is not parsed.
std::expected<void, AttributeFault> find_attributes(std::string_view attributes,
                                                    std::span<const std::string_view> wanted,
                                                    std::span<std::optional<std::string_view>> values,
                                                    std::span<std::string> scratch) {
  for (auto& v : values) v.reset();
  std::size_t missing = wanted.size();
  // Few attributes are compared one by one; a tag with many of them gets a
  // set, so the walk stays linear.
  constexpr std::size_t kLinearNames = 16;
  std::array<std::string_view, kLinearNames> names;
  std::size_t name_count = 0;
  std::unordered_set<std::string_view> name_set;
  // Tells whether a name was seen before in this tag and records it if not. The 16th name copies
  // the whole array into the set, and from the 17th on only the set is used.
  auto repeated = [&](std::string_view name) {
    if (name_count < kLinearNames) {
      for (std::size_t k = 0; k < name_count; ++k) {
        if (names[k] == name) return true;
      }
      names[name_count++] = name;
      if (name_count == kLinearNames) name_set.insert(names.begin(), names.end());
      return false;
    }
    return !name_set.insert(name).second;
  };

  std::size_t i = 0;
  const std::size_t n = attributes.size();
  bool first = true;
  while (missing > 0) {
    const std::size_t before = i;
    while (i < n && is_space(attributes[i])) ++i;
    // Running out of attributes is a success; the names not found keep empty values.
    if (i >= n) return {};
    // Attributes are parted by white space.
    if (!first && i == before) return std::unexpected(AttributeFault{});
    first = false;
    const std::size_t name_start = i;
    while (i < n && !is_space(attributes[i]) && attributes[i] != '=') {
      if (attributes[i] == '"' || attributes[i] == '\'') return std::unexpected(AttributeFault{});
      ++i;
    }
    const std::string_view name = attributes.substr(name_start, i - name_start);
    if (name.empty()) return std::unexpected(AttributeFault{});
    while (i < n && is_space(attributes[i])) ++i;
    if (i >= n || attributes[i] != '=') return std::unexpected(AttributeFault{});
    ++i;
    while (i < n && is_space(attributes[i])) ++i;
    if (i >= n || (attributes[i] != '"' && attributes[i] != '\'')) return std::unexpected(AttributeFault{});
    const char quote = attributes[i];
    const std::size_t close = attributes.find(quote, i + 1);
    if (close == std::string_view::npos) return std::unexpected(AttributeFault{});
    const std::string_view raw = attributes.substr(i + 1, close - i - 1);
    i = close + 1;
    // Comes before the lookup, so a repeated name is refused even when nobody asked for it.
    if (repeated(name)) return std::unexpected(AttributeFault{});
    std::size_t k = 0;
    while (k < wanted.size() && (wanted[k] != name || values[k])) ++k;
    if (k == wanted.size()) continue;
    --missing;
    if (raw.find('&') == std::string_view::npos) {
      // Without references the value can be a view of the document itself, with no copy.
      values[k] = raw;
      continue;
    }
    // Each wanted name has its own string, so decoding one value leaves the views of the others
    // intact.
    std::string& out = scratch[k];
    out.clear();
    std::size_t at = 0;
    while (at < raw.size()) {
      const std::size_t amp = raw.find('&', at);
      if (amp == std::string_view::npos) {
        out.append(raw.substr(at));
        break;
      }
      out.append(raw.substr(at, amp - at));
      const auto body = reference_body(raw, amp);
      if (!body) return std::unexpected(AttributeFault{});
      const auto cp = resolve_reference(*body);
      if (!cp) return std::unexpected(AttributeFault{});
      char buf[4];
      out.append(buf, utf8::encode(*cp, buf));
      // For "R&amp;D" the "&" is at 1 and the body has 3 bytes, so copying resumes at 6 with "D".
      at = amp + body->size() + 2;
    }
    // Taken only when the string is complete, because appending may move its buffer.
    values[k] = std::string_view(out);
  }
  return {};
}

}  // namespace zuna::xml
