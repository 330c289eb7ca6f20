#pragma once
// Writers for exact JSON bytes. Strings escape the quotation mark, the
// reverse solidus and control characters (short escapes where JSON has them,
// otherwise \u00xx in lower case); everything else is written as its UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/secret.hpp"

namespace zuna::json {

void write_string(std::string& out, std::string_view text);
void write_string(SecretString& out, std::string_view text);
void write_int(std::string& out, std::int64_t value);
void write_int(SecretString& out, std::int64_t value);
void write_uint(std::string& out, std::uint64_t value);
void write_uint(SecretString& out, std::uint64_t value);
// A byte string as a compact array of decimal numbers: [1,2,3]
void write_bytes_compact(SecretString& out, std::span<const std::uint8_t> bytes);

// Pretty JSON: every member and element on its own line, indented two
// spaces per level, "key": value. Keys are written as given.
class PrettyWriter {
 public:
  explicit PrettyWriter(std::string& out) : out_(out) {}

  void open_object();
  void close_object() { close('}'); }
  void key(std::string_view name);
  // Starts an element of an array of records.
  void element() { next_line(); }
  void open_array();
  void close_array() { close(']'); }

  void string(std::string_view text) { write_string(out_, text); }
  void uint(std::uint64_t value) { write_uint(out_, value); }
  void int64(std::int64_t value) { write_int(out_, value); }
  void null() { out_.append("null"); }
  // An array of decimal numbers, one per line.
  void bytes(const std::vector<std::uint8_t>& bytes);

 private:
  void next_line();
  void close(char bracket);

  std::string& out_;
  std::size_t depth_ = 0;
  bool first_ = true;
};

}  // namespace zuna::json
