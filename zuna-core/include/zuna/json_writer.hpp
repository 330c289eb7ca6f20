#pragma once
// Writers for exact JSON bytes. Strings escape the quotation mark, the
// reverse solidus and control characters (short escapes where JSON has them,
// otherwise \u00xx in lower case); everything else is written as its UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

}  // namespace zuna::json
