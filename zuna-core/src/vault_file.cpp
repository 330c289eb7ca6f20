/*
 * Writes a vault file as JSON text and reads it back. Both directions are built from matching
 * pieces for KDF parameters, domains and shares, and each writer emits its keys in the order of
 * the reader's `kFields`. A reader hands `read_record` that list and a callback that fills the
 * field with the given index, and the first error travels up as the result. Only the shape of the
 * text is settled here; whether the shares agree with the metadata is checked at unlock.
 */
#include "zuna/vault_file.hpp"

#include <charconv>

#include "record_json.hpp"
#include "zuna/json_writer.hpp"

namespace zuna {
namespace {

// A key added here must also enter `kFields` and the switch in `read_kdf_params`, or the text
// written will not match what is read.
void write_kdf(json::PrettyWriter& w, const KdfParams& kdf) {
  w.open_object();
  w.key("algorithm");
  w.string(kdf.algorithm);
  w.key("hash");
  w.string(kdf.hash);
  w.key("iterations");
  w.uint(kdf.iterations);
  w.key("salt");
  w.bytes(kdf.salt);
  w.close_object();
}

void write_domain(json::PrettyWriter& w, const Domain& d) {
  w.open_object();
  w.key("kdf");
  write_kdf(w, d.kdf);
  w.key("nonce");
  w.bytes(d.nonce);
  w.key("aad");
  w.bytes(d.aad);
  w.key("ciphertext");
  w.bytes(d.ciphertext);
  w.close_object();
}

void write_shares(json::PrettyWriter& w, const std::vector<KeyShare>& shares) {
  w.open_array();
  for (const KeyShare& s : shares) {
    // Each array item is announced with `element()`, as an object member is with `key()`.
    w.element();
    w.open_object();
    w.key("operator");
    w.string(s.operator_name);
    w.key("kdf");
    write_kdf(w, s.kdf);
    w.key("nonce");
    w.bytes(s.nonce);
    w.key("aad");
    w.bytes(s.aad);
    w.key("wrapped");
    w.bytes(s.wrapped);
    w.key("role");
    // Written through `role_name` and read through `read_role`, so the two must agree on the
    // names.
    w.string(role_name(s.role));
    w.key("created_at");
    w.int64(s.created_at);
    w.close_object();
  }
  w.close_array();
}

json::ReadResult<void> read_domain(json::Reader& reader, Domain& out) {
  static constexpr std::array<std::string_view, 4> kFields = {"kdf", "nonce", "aad", "ciphertext"};
  return json::read_record(
      reader, "Domain", kFields,
      [&](std::size_t i) -> json::ReadResult<void> {
        // Case numbers are positions in `kFields`, and `default` takes the last one. Reordering
        // the list without the cases would put values into the wrong fields, and the three byte
        // fields would do so without a type error.
        switch (i) {
          case 0: return json::read_kdf_params(reader, out.kdf);
          case 1: return json::read_bytes(reader, out.nonce);
          case 2: return json::read_bytes(reader, out.aad);
          default: return json::read_bytes(reader, out.ciphertext);
        }
      },
      json::missing_field(reader, kFields));
}

json::ReadResult<void> read_share_list(json::Reader& reader, std::vector<KeyShare>& out) {
  // Starts from an empty list, so the result holds just the shares of this array.
  out.clear();
  return json::read_array(reader, [&]() -> json::ReadResult<void> {
    // The share is added before it is read, so an error leaves a partly filled one at the end.
    // `deserialize_vault_file` then returns the error and drops the whole file.
    out.emplace_back();
    return json::read_key_share(reader, out.back());
  });
}

}  // namespace

namespace json {

ReadResult<void> read_kdf_params(Reader& reader, KdfParams& out) {
  static constexpr std::array<std::string_view, 4> kFields = {"algorithm", "hash", "iterations", "salt"};
  return read_record(
      reader, "KdfParams", kFields,
      [&](std::size_t i) -> ReadResult<void> {
        switch (i) {
          // Cleared first, so the result does not depend on whether the reader appends or
          // replaces.
          case 0: out.algorithm.clear(); return reader.read_string(out.algorithm);
          case 1: out.hash.clear(); return reader.read_string(out.hash);
          case 2: return store(reader.read_u32(), out.iterations);
          default: return read_bytes(reader, out.salt);
        }
      },
      missing_field(reader, kFields));
}

ReadResult<void> read_key_share(Reader& reader, KeyShare& out) {
  // The order matches the keys in `write_shares`; index 6, `created_at`, falls to `default`.
  static constexpr std::array<std::string_view, 7> kFields = {"operator", "kdf",  "nonce",     "aad",
                                                              "wrapped",  "role", "created_at"};
  return read_record(
      reader, "KeyShare", kFields,
      [&](std::size_t i) -> ReadResult<void> {
        switch (i) {
          case 0: out.operator_name.clear(); return reader.read_string(out.operator_name);
          case 1: return read_kdf_params(reader, out.kdf);
          case 2: return read_bytes(reader, out.nonce);
          case 3: return read_bytes(reader, out.aad);
          case 4: return read_bytes(reader, out.wrapped);
          case 5: return store(read_role(reader), out.role);
          default: return store(reader.read_i64(), out.created_at);
        }
      },
      missing_field(reader, kFields));
}

}  // namespace json

std::string serialize_vault_file(const VaultFileV2& file) {
  std::string out;
  json::PrettyWriter w(out);
  w.open_object();
  w.key("format");
  w.uint(file.format);
  w.key("revision");
  w.uint(file.revision);
  w.key("metadata");
  write_domain(w, file.metadata);
  w.key("secrets");
  // Missing secrets are written as an explicit null, so the key is present in every file written
  // here.
  if (file.secrets) {
    write_domain(w, *file.secrets);
  } else {
    w.null();
  }
  w.key("meta_shares");
  write_shares(w, file.meta_shares);
  w.key("shares");
  write_shares(w, file.shares);
  w.close_object();
  return out;
}

// Returns either a complete file or an error text, never a partly read file.
std::expected<VaultFileV2, std::string> deserialize_vault_file(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kFields = {"format",  "revision",    "metadata",
                                                              "secrets", "meta_shares", "shares"};
  json::Reader reader(text);
  VaultFileV2 file;
  auto r = json::read_record(
      reader, "VaultFileV2", kFields,
      [&](std::size_t i) -> json::ReadResult<void> {
        switch (i) {
          case 0: return json::store(reader.read_u32(), file.format);
          case 1: return json::store(reader.read_u64(), file.revision);
          case 2: return read_domain(reader, file.metadata);
          case 3: {
            auto is_null = reader.read_null_if_present();
            // Two different failures: `!is_null` means the reader reported an error, while
            // `*is_null` says whether a null was there.
            if (!is_null) return std::unexpected(is_null.error());
            if (*is_null) {
              file.secrets.reset();
              return {};
            }
            // `read_domain` fills an existing object, so the optional must hold one before it is
            // dereferenced.
            file.secrets.emplace();
            return read_domain(reader, *file.secrets);
          }
          case 4: return read_share_list(reader, file.meta_shares);
          default: return read_share_list(reader, file.shares);
        }
      },
      [&](std::size_t i) -> json::ReadResult<void> {
        // Index 3 is "secrets", the one field that may be absent; that reads the same as null. If
        // `kFields` is reordered, this number must change along with the switch above.
        if (i == 3) {
          file.secrets.reset();
          return {};
        }
        return std::unexpected(reader.error("missing field `" + std::string(kFields[i]) + "`"));
      });
  if (!r) return std::unexpected(r.error());
  // A complete record is not enough: an error from `finish()` also rejects the text.
  if (auto f = reader.finish(); !f) return std::unexpected(f.error());
  return file;
}

}  // namespace zuna
