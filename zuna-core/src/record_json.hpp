#pragma once
// JSON readers of single records, shared by the section and file readers.

#include "zuna/json_reader.hpp"
#include "zuna/keys.hpp"
#include "zuna/records.hpp"

namespace zuna::json {

ReadResult<Role> read_role(Reader& reader);
ReadResult<void> read_operator(Reader& reader, Operator& out);
ReadResult<void> read_public_entry(Reader& reader, PublicEntry& out);
ReadResult<void> read_secret_entry(Reader& reader, SecretEntry& out);
ReadResult<void> read_operator_key(Reader& reader, OperatorKey& out);
ReadResult<void> read_kdf_params(Reader& reader, KdfParams& out);
ReadResult<void> read_key_share(Reader& reader, KeyShare& out);

// The "missing field `name`" error for records without optional members.
inline auto missing_field(Reader& reader, std::span<const std::string_view> fields) {
  return [&reader, fields](std::size_t i) -> ReadResult<void> {
    return std::unexpected(reader.error("missing field `" + std::string(fields[i]) + "`"));
  };
}

}  // namespace zuna::json
