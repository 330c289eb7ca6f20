#pragma once
// A strict JSON pull reader. It builds no tree: callers read members and
// elements in the order they come, and strings go straight into the buffer
// the caller names, so a decrypted password lands only in a wiping buffer.
//
// Strictness: a repeated key in any object, a byte-order mark, trailing
// text, a trailing comma, a raw
// control character in a string, invalid UTF-8 and lone surrogates are
// refused; numbers read by the integer readers must be plain integers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/secret.hpp"

namespace zuna::json {

// The reader's own description of what is wrong, with line and column.
using ReadError = std::string;
template <typename T>
using ReadResult = std::expected<T, ReadError>;

enum class Type { Object, Array, String, Number, Bool, Null };

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The type of the next value, after white space; an error at the end of
  // the text or at a byte that starts no value.
  ReadResult<Type> peek();

  ReadResult<void> begin_object();
  // Reads the next member's key and its colon; false once the closing brace
  // has been consumed.
  ReadResult<bool> next_key(std::string& key);
  ReadResult<void> begin_array();
  // True when another element follows (its value is next); false once the
  // closing bracket has been consumed.
  ReadResult<bool> next_element();

  ReadResult<void> read_string(std::string& out);
  ReadResult<void> read_string(SecretString& out);
  ReadResult<std::int64_t> read_i64();
  ReadResult<std::uint64_t> read_u64();
  ReadResult<std::uint32_t> read_u32();
  ReadResult<std::uint8_t> read_u8();
  ReadResult<bool> read_bool();
  // Consumes a null when one is next.
  ReadResult<bool> read_null_if_present();
  ReadResult<void> skip_value();
  // Only white space may remain.
  ReadResult<void> finish();

  // An error text that names the current position.
  ReadError error(std::string_view what) const;
  // "invalid type: <what is next>, expected <expected>"
  ReadError type_error(std::string_view expected);

  std::size_t position() const noexcept { return pos_; }

 private:
  template <typename Out>
  ReadResult<void> read_string_into(Out& out);
  ReadResult<void> skip_value_at_depth(int depth);
  void skip_white_space() noexcept;
  ReadResult<void> read_separator(char close);
  // Past white space and the separator before the next member or element;
  // false once `close` has been consumed.
  ReadResult<bool> next_in(char close);
  // Scans a number; sets whether it has a fraction or exponent.
  ReadResult<std::string_view> scan_number(bool& integral);
  ReadResult<std::uint64_t> read_unsigned(std::uint64_t max, std::string_view expected);
  std::string describe_next();

  std::string_view text_;
  std::size_t pos_ = 0;
  // One flag per open object or array: no member read yet.
  std::vector<bool> first_;
};

// Stores a value that was read, or hands its error on.
template <typename T, typename U>
ReadResult<void> store(ReadResult<T> value, U& out) {
  if (!value) return std::unexpected(std::move(value).error());
  out = std::move(*value);
  return {};
}

// The keys met in one object, so that a repeated key is refused even where
// its member is skipped.
class KeySet {
 public:
  // False when the key was already there.
  bool insert(const std::string& key);

 private:
  std::set<std::string, std::less<>> keys_;
};

// Reads one record given as an object (members in any order, unknown ones
// skipped, a repeated one refused) or as an array of exactly its fields in
// order. `read_field(i)` reads the value of field i; `on_missing(i)` decides
// what an absent member means (most records: the "missing field" error).
template <std::size_t N, typename ReadField, typename OnMissing>
ReadResult<void> read_record(Reader& reader, std::string_view record_name,
                             const std::array<std::string_view, N>& fields, ReadField&& read_field,
                             OnMissing&& on_missing) {
  auto type = reader.peek();
  if (!type) return std::unexpected(type.error());
  if (*type == Type::Array) {
    if (auto r = reader.begin_array(); !r) return r;
    for (std::size_t i = 0; i < N; ++i) {
      auto more = reader.next_element();
      if (!more) return std::unexpected(more.error());
      if (!*more) {
        return std::unexpected(reader.error("invalid length " + std::to_string(i) + ", expected struct " +
                                            std::string(record_name) + " with " + std::to_string(N) +
                                            " elements"));
      }
      if (auto r = read_field(i); !r) return r;
    }
    auto more = reader.next_element();
    if (!more) return std::unexpected(more.error());
    if (*more) {
      return std::unexpected(reader.error("trailing elements, expected struct " + std::string(record_name) +
                                          " with " + std::to_string(N) + " elements"));
    }
    return {};
  }
  if (*type != Type::Object) {
    return std::unexpected(reader.type_error("struct " + std::string(record_name)));
  }
  if (auto r = reader.begin_object(); !r) return r;
  std::array<bool, N> seen{};
  KeySet unknown_keys;
  std::string key;
  for (;;) {
    auto more = reader.next_key(key);
    if (!more) return std::unexpected(more.error());
    if (!*more) break;
    std::size_t index = N;
    for (std::size_t i = 0; i < N; ++i) {
      if (fields[i] == key) {
        index = i;
        break;
      }
    }
    if (index == N) {
      if (!unknown_keys.insert(key)) return std::unexpected(reader.error("duplicate field `" + key + "`"));
      if (auto r = reader.skip_value(); !r) return r;
      continue;
    }
    if (seen[index]) return std::unexpected(reader.error("duplicate field `" + key + "`"));
    seen[index] = true;
    if (auto r = read_field(index); !r) return r;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (!seen[i]) {
      if (auto r = on_missing(i); !r) return r;
    }
  }
  return {};
}

// Reads a JSON array, calling `read_element()` for each element.
template <typename ReadElement>
ReadResult<void> read_array(Reader& reader, ReadElement&& read_element) {
  auto type = reader.peek();
  if (!type) return std::unexpected(type.error());
  if (*type != Type::Array) return std::unexpected(reader.type_error("a sequence"));
  if (auto r = reader.begin_array(); !r) return r;
  for (;;) {
    auto more = reader.next_element();
    if (!more) return std::unexpected(more.error());
    if (!*more) return {};
    if (auto r = read_element(); !r) return r;
  }
}

// A byte string: an array of integers 0..255.
ReadResult<void> read_bytes(Reader& reader, std::vector<std::uint8_t>& out);
ReadResult<void> read_bytes(Reader& reader, SecretBytes& out);

}  // namespace zuna::json
