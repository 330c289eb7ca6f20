/*
 * Writes JSON in two ways: free functions append strings, numbers and compact byte arrays to plain
 * or secret buffers, and PrettyWriter lays out objects and arrays with two spaces per level. In
 * PrettyWriter, depth_ sets the indent and first_ says whether the open container is still empty:
 * opening sets it, next_line clears it, and close reads it to keep an empty container on one line.
 * The caller must pair each open with a close.
 */
#include "zuna/json_writer.hpp"

#include <array>
#include <charconv>
#include <cstring>

namespace zuna::json {
namespace {

// A byte value as text, padded with spaces to three characters so a fixed-size copy works; length
// counts the real digits.
struct Decimal {
  char digits[3];
  std::size_t length;
};

// Fills the table at compile time: 7 becomes "7" with length 1, 42 becomes "42" with length 2.
constexpr std::array<Decimal, 256> make_decimals() {
  std::array<Decimal, 256> table{};
  for (int b = 0; b < 256; ++b) {
    Decimal& d = table[static_cast<std::size_t>(b)];
    if (b >= 100) {
      d = {{static_cast<char>('0' + b / 100), static_cast<char>('0' + (b / 10) % 10), static_cast<char>('0' + b % 10)}, 3};
    } else if (b >= 10) {
      d = {{static_cast<char>('0' + b / 10), static_cast<char>('0' + b % 10), ' '}, 2};
    } else {
      d = {{static_cast<char>('0' + b), ' ', ' '}, 1};
    }
  }
  return table;
}

constexpr std::array<Decimal, 256> kDecimals = make_decimals();

template <typename Out>
void append(Out& out, std::string_view text) {
  out.append(text.data(), text.size());
}

// Copies plain stretches whole and breaks only at bytes that need an escape; run marks the first
// byte not yet written. Bytes from 0x80 up pass unchanged, so UTF-8 input stays UTF-8.
template <typename Out>
void write_string_to(Out& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape == nullptr && c >= 0x20) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (escape) {
      append(out, escape);
    } else {
      const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(u, sizeof u);
    }
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

template <typename Out, typename Int>
void write_number_to(Out& out, Int value) {
  // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
  // room.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  out.append(buf, static_cast<std::size_t>(end - buf));
  secure_wipe(buf, sizeof buf);  // the digits of a key byte stay nowhere
}

}  // namespace

void write_string(std::string& out, std::string_view text) { write_string_to(out, text); }
void write_string(SecretString& out, std::string_view text) { write_string_to(out, text); }
void write_int(std::string& out, std::int64_t value) { write_number_to(out, value); }
void write_int(SecretString& out, std::int64_t value) { write_number_to(out, value); }
void write_uint(std::string& out, std::uint64_t value) { write_number_to(out, value); }
void write_uint(SecretString& out, std::uint64_t value) { write_number_to(out, value); }

void write_bytes_compact(SecretString& out, std::span<const std::uint8_t> bytes) {
  out.push_back('[');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(',');
    write_number_to(out, static_cast<unsigned>(bytes[i]));
  }
  out.push_back(']');
}


void PrettyWriter::open_object() {
  out_.push_back('{');
  ++depth_;
  first_ = true;
}

// The name is written as it is, so it must not contain characters that need escaping.
void PrettyWriter::key(std::string_view name) {
  next_line();
  out_.push_back('"');
  out_.append(name);
  out_.append("\": ");
}

void PrettyWriter::open_array() {
  out_.push_back('[');
  ++depth_;
  first_ = true;
}

void PrettyWriter::bytes(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    out_.append("[]");
    return;
  }
  // A ciphertext is most of the file: write it through a raw cursor into
  // room made once, one ",\n", indent and number per byte.
  const std::size_t indent = 2 * (depth_ + 1);
  const std::size_t start = out_.size();
  // An upper bound: each byte takes at most a comma, a newline, the indent and three digits. At
  // depth_ 1 the indent is 4, so bytes 7 and 205 reserve 24 characters and use 20; the last resize
  // trims the rest.
  out_.resize(start + 1 + bytes.size() * (indent + 5) + 1 + indent);
  char* p = out_.data() + start;
  *p++ = '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) *p++ = ',';
    *p++ = '\n';
    std::memset(p, ' ', indent);
    p += indent;
    const Decimal& d = kDecimals[bytes[i]];
    // Copies all three characters but advances only by the real length, so the next write covers
    // the padding.
    std::memcpy(p, d.digits, 3);
    p += d.length;
  }
  *p++ = '\n';
  std::memset(p, ' ', indent - 2);
  p += indent - 2;
  *p++ = ']';
  out_.resize(static_cast<std::size_t>(p - out_.data()));
}

void PrettyWriter::next_line() {
  if (!first_) out_.push_back(',');
  first_ = false;
  out_.push_back('\n');
  out_.append(2 * depth_, ' ');
}

void PrettyWriter::close(char bracket) {
  --depth_;
  if (!first_) {
    out_.push_back('\n');
    out_.append(2 * depth_, ' ');
  }
  out_.push_back(bracket);
  // The closed container is itself an item of its parent, so the next sibling needs a comma.
  first_ = false;
}

}  // namespace zuna::json
