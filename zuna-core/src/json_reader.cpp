/*
 * Reads JSON in one forward pass, with the caller pulling one value at a time. All methods share
 * the cursor pos_, and first_ holds one flag per open object or array that says whether its next
 * item is the first. A caller opens a container, loops on next_key or next_element until it gives
 * false, reads or skips one value per turn, and calls finish at the end. Errors take their line
 * and column from pos_, which is why several paths move it back before reporting.
 */
#include "zuna/json_reader.hpp"

#include "zuna/error.hpp"
#include "zuna/text.hpp"

#include <limits>

namespace zuna::json {
namespace {

// Bounds the open containers and the recursion of skip_value_at_depth, so deeply nested input
// gives an error instead of exhausting the stack.
constexpr int kMaxDepth = 128;

bool is_white_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename Out>
void append_utf8(Out& out, std::uint32_t cp) {
  // The decoded text may be a secret: the staging bytes are wiped.
  char buf[4];
  out.append(buf, encode_utf8(cp, buf));
  secure_wipe(buf, sizeof buf);
}

}  // namespace

// Gives false when the key was already in the set, which is how a duplicate field is noticed.
bool KeySet::insert(const std::string& key) { return keys_.insert(key).second; }

ReadError Reader::error(std::string_view what) const {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::string(what) + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// Names the next value by its first character without consuming it, apart from white space. Only a
// number is scanned further, to quote its digits and tell integers from floating point.
std::string Reader::describe_next() {
  skip_white_space();
  if (pos_ >= text_.size()) return "end of input";
  switch (text_[pos_]) {
    case '{': return "map";
    case '[': return "sequence";
    case '"': return "string";
    case 't':
    case 'f': return "boolean";
    case 'n': return "null";
    default: break;
  }
  if (text_[pos_] == '-' || is_digit(text_[pos_])) {
    const std::size_t start = pos_;
    bool integral = true;
    auto scanned = scan_number(integral);
    // Undoes the scan, so the error built from this text points at the start of the number.
    pos_ = start;
    if (!scanned) return "number";
    return (integral ? "integer `" : "floating point `") + std::string(*scanned) + "`";
  }
  return "unexpected character";
}

// describe_next runs first and skips white space, so the position that error computes is that of
// the value itself.
ReadError Reader::type_error(std::string_view expected) {
  return error("invalid type: " + describe_next() + ", expected " + std::string(expected));
}

void Reader::skip_white_space() noexcept {
  while (pos_ < text_.size() && is_white_space(text_[pos_])) ++pos_;
}

// Decides from one character and leaves pos_ on it. A misspelled literal such as "nul" still
// passes here and is refused by the method that reads it.
ReadResult<Type> Reader::peek() {
  skip_white_space();
  if (pos_ >= text_.size()) return std::unexpected(error("EOF while parsing a value"));
  const char c = text_[pos_];
  switch (c) {
    case '{': return Type::Object;
    case '[': return Type::Array;
    case '"': return Type::String;
    case 't':
    case 'f': return Type::Bool;
    case 'n': return Type::Null;
    default: break;
  }
  if (c == '-' || is_digit(c)) return Type::Number;
  return std::unexpected(error("expected value"));
}

ReadResult<void> Reader::begin_object() {
  ZUNA_TRY(auto type, peek());
  if (type != Type::Object) return std::unexpected(type_error("a map"));
  // Tested before the push: 128 containers may be open at once and the next one is refused.
  if (first_.size() >= kMaxDepth) return std::unexpected(error("recursion limit exceeded"));
  ++pos_;
  first_.push_back(true);
  return {};
}

ReadResult<void> Reader::begin_array() {
  ZUNA_TRY(auto type, peek());
  if (type != Type::Array) return std::unexpected(type_error("a sequence"));
  if (first_.size() >= kMaxDepth) return std::unexpected(error("recursion limit exceeded"));
  ++pos_;
  first_.push_back(true);
  return {};
}

// Consumes the comma between two items and looks past it, so "[1,]" fails here as a trailing comma
// and not later as a missing value.
ReadResult<void> Reader::read_separator(char close) {
  skip_white_space();
  if (pos_ >= text_.size()) {
    return std::unexpected(error(close == '}' ? "EOF while parsing an object" : "EOF while parsing a list"));
  }
  if (text_[pos_] != ',') {
    return std::unexpected(error(close == '}' ? "expected `,` or `}`" : "expected `,` or `]`"));
  }
  ++pos_;
  skip_white_space();
  if (pos_ < text_.size() && text_[pos_] == close) return std::unexpected(error("trailing comma"));
  return {};
}

// Shared step of next_key and next_element; needs an open container. For "[1,2]" the first call
// clears the flag, the second consumes the comma, and the third consumes the bracket, pops the
// flag and gives false.
ReadResult<bool> Reader::next_in(char close) {
  skip_white_space();
  if (pos_ >= text_.size()) {
    return std::unexpected(error(close == '}' ? "EOF while parsing an object" : "EOF while parsing a list"));
  }
  if (text_[pos_] == close) {
    ++pos_;
    first_.pop_back();
    return false;
  }
  if (!first_.back()) {
    ZUNA_CHECK(read_separator(close));
  }
  // Cleared before the item is read, so when a nested container closes and pops its own flag, the
  // parent already expects a comma.
  first_.back() = false;
  return true;
}

// On true, the key is in the caller's reused buffer and pos_ is just past the colon, so exactly
// one value must be read or skipped next. Repeated keys are not detected here.
ReadResult<bool> Reader::next_key(std::string& key) {
  auto more = next_in('}');
  if (!more || !*more) return more;
  if (pos_ >= text_.size() || text_[pos_] != '"') return std::unexpected(error("key must be a string"));
  key.clear();
  ZUNA_CHECK(read_string_into(key));
  skip_white_space();
  if (pos_ >= text_.size() || text_[pos_] != ':') return std::unexpected(error("expected `:`"));
  ++pos_;
  return true;
}

ReadResult<bool> Reader::next_element() { return next_in(']'); }

// Appends the decoded string to out without clearing it; after an error, out may hold the part
// decoded so far. Out needs only append and push_back, which lets skip_value_at_depth pass a sink
// that stores nothing.
template <typename Out>
ReadResult<void> Reader::read_string_into(Out& out) {
  skip_white_space();
  if (pos_ >= text_.size() || text_[pos_] != '"') return std::unexpected(type_error("a string"));
  ++pos_;
  for (;;) {
    // Copy the plain run up to the next quote, escape or control byte.
    std::size_t run = pos_;
    while (run < text_.size()) {
      // Where char is signed, bytes from 0x80 up would be negative and wrongly pass the test for
      // control bytes below 0x20.
      const auto c = static_cast<unsigned char>(text_[run]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      if (c < 0x80) {
        ++run;
        continue;
      }
      std::uint32_t cp = 0;
      // Gives the length of the sequence, or 0 when it is malformed. Valid sequences are stepped
      // over whole and copied unchanged with the run.
      const std::size_t n = decode_utf8(text_, run, cp);
      if (n == 0) {
        pos_ = run;
        return std::unexpected(error("invalid UTF-8 in string"));
      }
      run += n;
    }
    out.append(text_.data() + pos_, run - pos_);
    pos_ = run;
    if (pos_ >= text_.size()) return std::unexpected(error("EOF while parsing a string"));
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      return {};
    }
    // The run stops only at a quote, a backslash, a control byte or the end, so a control byte is
    // what remains here; JSON allows those only as escapes.
    if (c != '\\') return std::unexpected(error("control character (\\u0000-\\u001F) found while parsing a string"));
    ++pos_;
    if (pos_ >= text_.size()) return std::unexpected(error("EOF while parsing a string"));
    const char e = text_[pos_++];
    switch (e) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        // Reads four hex digits and moves pos_ only once all of them are valid.
        auto read_hex4 = [&]() -> ReadResult<std::uint32_t> {
          if (pos_ + 4 > text_.size()) return std::unexpected(error("EOF while parsing a string"));
          std::uint32_t v = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = hex_value(text_[pos_ + i]);
            if (h < 0) return std::unexpected(error("invalid escape"));
            v = (v << 4) | static_cast<std::uint32_t>(h);
          }
          pos_ += 4;
          return v;
        };
        ZUNA_TRY(auto unit, read_hex4());
        std::uint32_t cp = unit;
        // Surrogates mean something only in pairs, high half first, so a low half met here has no
        // partner.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::unexpected(error("lone trailing surrogate in hex escape"));
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
            return std::unexpected(error("lone leading surrogate in hex escape"));
          }
          pos_ += 2;
          ZUNA_TRY(auto low, read_hex4());
          if (low < 0xDC00 || low > 0xDFFF) return std::unexpected(error("lone leading surrogate in hex escape"));
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, cp);
        break;
      }
      // Steps back so the error points at the unknown escape letter.
      default: --pos_; return std::unexpected(error("invalid escape"));
    }
  }
}

ReadResult<void> Reader::read_string(std::string& out) { return read_string_into(out); }
ReadResult<void> Reader::read_string(SecretString& out) { return read_string_into(out); }

// Checks the JSON number grammar and gives a view into text_, not a value. A fraction or exponent
// clears integral, even for "1.0" or "1e2". What follows the number is left to the next call.
ReadResult<std::string_view> Reader::scan_number(bool& integral) {
  const std::size_t start = pos_;
  integral = true;
  if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
  if (pos_ >= text_.size() || !is_digit(text_[pos_])) return std::unexpected(error("invalid number"));
  if (text_[pos_] == '0') {
    ++pos_;
    // JSON forbids leading zeros: "0" and "0.5" are numbers, "01" is not.
    if (pos_ < text_.size() && is_digit(text_[pos_])) return std::unexpected(error("invalid number"));
  } else {
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
  }
  if (pos_ < text_.size() && text_[pos_] == '.') {
    integral = false;
    ++pos_;
    if (pos_ >= text_.size() || !is_digit(text_[pos_])) return std::unexpected(error("invalid number"));
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    integral = false;
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= text_.size() || !is_digit(text_[pos_])) return std::unexpected(error("invalid number"));
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
  }
  return text_.substr(start, pos_ - start);
}

ReadResult<std::int64_t> Reader::read_i64() {
  ZUNA_TRY(auto type, peek());
  if (type != Type::Number) return std::unexpected(type_error("i64"));
  const std::size_t start = pos_;
  bool integral = true;
  ZUNA_TRY(auto digits, scan_number(integral));
  if (!integral) {
    // The scan has already passed the number; going back lets type_error describe it and point at
    // its start.
    pos_ = start;
    return std::unexpected(type_error("i64"));
  }
  const bool negative = (digits)[0] == '-';
  // Accumulate the magnitude; the most negative value has one more than the most positive.
  const std::uint64_t max_magnitude =
      negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
               : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t magnitude = 0;
  for (std::size_t i = negative ? 1 : 0; i < digits.size(); ++i) {
    const std::uint64_t d = static_cast<std::uint64_t>((digits)[i] - '0');
    // Tests before multiplying, so the unsigned arithmetic cannot wrap. With the positive limit
    // ending in 807, the prefix 922337203685477580 accepts a next digit of 7 but not 8.
    if (magnitude > (max_magnitude - d) / 10) {
      pos_ = start;
      return std::unexpected(error("invalid value: integer `" + std::string(digits) + "`, expected i64"));
    }
    magnitude = magnitude * 10 + d;
  }
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // The magnitude 2^63 has no positive int64 counterpart, so it cannot go through the negation
  // below.
  if (magnitude == max_magnitude) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

// Reads an integer from 0 to max; expected is only the type name used in errors. max must be at
// least 9, or max - d would wrap.
ReadResult<std::uint64_t> Reader::read_unsigned(std::uint64_t max, std::string_view expected) {
  ZUNA_TRY(auto type, peek());
  if (type != Type::Number) return std::unexpected(type_error(expected));
  const std::size_t start = pos_;
  bool integral = true;
  ZUNA_TRY(auto digits, scan_number(integral));
  if (!integral) {
    pos_ = start;
    return std::unexpected(type_error(expected));
  }
  auto out_of_range = [&] {
    pos_ = start;
    return std::unexpected(error("invalid value: integer `" + std::string(digits) + "`, expected " +
                                 std::string(expected)));
  };
  if ((digits)[0] == '-') {
    // Negative zero equals zero and is accepted; any other number with a minus sign is out of
    // range.
    if (digits == "-0") return 0;
    return out_of_range();
  }
  std::uint64_t value = 0;
  for (char c : digits) {
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // For max 255, "255" passes since 25 <= (255 - 5) / 10 = 25, while "256" fails since 25 > (255
    // - 6) / 10 = 24.
    if (value > (max - d) / 10) return out_of_range();
    value = value * 10 + d;
  }
  return value;
}

ReadResult<std::uint64_t> Reader::read_u64() {
  return read_unsigned(std::numeric_limits<std::uint64_t>::max(), "u64");
}

ReadResult<std::uint32_t> Reader::read_u32() {
  ZUNA_TRY(auto v, read_unsigned(std::numeric_limits<std::uint32_t>::max(), "u32"));
  return static_cast<std::uint32_t>(v);
}

ReadResult<std::uint8_t> Reader::read_u8() {
  ZUNA_TRY(auto v, read_unsigned(255, "u8"));
  return static_cast<std::uint8_t>(v);
}

ReadResult<bool> Reader::read_bool() {
  skip_white_space();
  // At the end of input substr gives an empty view, which matches neither word and falls through
  // to the type error.
  if (text_.substr(pos_, 4) == "true") {
    pos_ += 4;
    return true;
  }
  if (text_.substr(pos_, 5) == "false") {
    pos_ += 5;
    return false;
  }
  return std::unexpected(type_error("a boolean"));
}

// On false nothing but white space was consumed, so the caller can go on to read the real value.
// Once an 'n' is seen the word must be null, because no other JSON value starts with it.
ReadResult<bool> Reader::read_null_if_present() {
  skip_white_space();
  if (pos_ < text_.size() && text_[pos_] == 'n') {
    if (text_.substr(pos_, 4) != "null") return std::unexpected(error("expected ident"));
    pos_ += 4;
    return true;
  }
  return false;
}

// Starting from the number of containers already open makes the limit cover the whole nesting, not
// just the skipped part.
ReadResult<void> Reader::skip_value() { return skip_value_at_depth(static_cast<int>(first_.size())); }

// Consumes one value of any type while still checking its syntax. Each level opens one container
// through begin_object or begin_array, so depth stays equal to first_.size().
ReadResult<void> Reader::skip_value_at_depth(int depth) {
  ZUNA_TRY(auto type, peek());
  switch (type) {
    case Type::Object: {
      if (depth >= kMaxDepth) return std::unexpected(error("recursion limit exceeded"));
      ZUNA_CHECK(begin_object());
      KeySet keys;
      std::string key;
      for (;;) {
        ZUNA_TRY(auto more, next_key(key));
        if (!more) return {};
        // Duplicate names are refused even in data that is thrown away; each object has its own
        // set, so nested objects may repeat a parent's names.
        if (!keys.insert(key)) return std::unexpected(error("duplicate field `" + key + "`"));
        ZUNA_CHECK(skip_value_at_depth(depth + 1));
      }
    }
    case Type::Array: {
      if (depth >= kMaxDepth) return std::unexpected(error("recursion limit exceeded"));
      ZUNA_CHECK(begin_array());
      for (;;) {
        ZUNA_TRY(auto more, next_element());
        if (!more) return {};
        ZUNA_CHECK(skip_value_at_depth(depth + 1));
      }
    }
    case Type::String: {
      // Skipped strings are validated like read ones but kept nowhere.
      struct Discard {
        void append(const char*, std::size_t) {}
        void push_back(char) {}
      } discard;
      return read_string_into(discard);
    }
    case Type::Number: {
      bool integral = true;
      // Only the grammar is checked, so a skipped number may be too large for 64 bits.
      ZUNA_CHECK(scan_number(integral));
      return {};
    }
    case Type::Bool: {
      ZUNA_CHECK(read_bool());
      return {};
    }
    case Type::Null: {
      ZUNA_CHECK(read_null_if_present());
      return {};
    }
  }
  return {};
}

// Call it after the top-level value; without it, text following that value would go unnoticed.
ReadResult<void> Reader::finish() {
  skip_white_space();
  if (pos_ != text_.size()) return std::unexpected(error("trailing characters"));
  return {};
}

// Hands read_array a reader for one element, which must be an integer from 0 to 255. Old contents
// of out are dropped first, and each byte is stored as it is read.
template <typename Bytes>
static ReadResult<void> read_bytes_into(Reader& reader, Bytes& out) {
  out.clear();
  return read_array(reader, [&]() -> ReadResult<void> {
    ZUNA_TRY(auto b, reader.read_u8());
    out.push_back(b);
    return {};
  });
}

ReadResult<void> read_bytes(Reader& reader, std::vector<std::uint8_t>& out) { return read_bytes_into(reader, out); }
ReadResult<void> read_bytes(Reader& reader, SecretBytes& out) { return read_bytes_into(reader, out); }

}  // namespace zuna::json
