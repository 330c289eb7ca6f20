/*
 * Turns the vault's metadata and secrets payload into compact JSON and reads both back. Writers
 * append to the caller's SecretString in a fixed member order, with lists going through
 * write_list. Readers set up a json::Reader over the text, let json::read_record call back with a
 * member's index in a field table, and end with finish(). Member names in the writers and in the
 * field tables must match, or a written record no longer reads back. Reading reports failure as a
 * message string, which the caller must turn into its own kind of error.
 */
#include "zuna/records.hpp"

#include "record_json.hpp"
#include "zuna/error.hpp"
#include "zuna/json_writer.hpp"

namespace zuna {

std::string_view role_name(Role role) noexcept {
  switch (role) {
    case Role::Viewer: return "Viewer";
    case Role::Editor: return "Editor";
    case Role::Admin: return "Admin";
  }
  // Reached when the value is none of the three enumerators, as after a cast; it then counts as
  // the role that gets no share of the secrets key.
  return "Viewer";
}

namespace {

// Appends a quoted member name and its colon. The name goes in unescaped, so it must be plain text
// without quotes, backslashes or control characters.
void key(SecretString& out, std::string_view name) {
  out.push_back('"');
  out.append(name);
  out.append(std::string_view("\":"));
}

// Writes the members without braces, since write_list puts those round each item;
// write_public_entry works the same way.
void write_operator(SecretString& out, const Operator& op) {
  key(out, "name");
  json::write_string(out, op.name);
  out.push_back(',');
  key(out, "role");
  json::write_string(out, role_name(op.role));
  out.push_back(',');
  key(out, "created_at");
  json::write_int(out, op.created_at);
}

void write_public_entry(SecretString& out, const PublicEntry& e) {
  key(out, "id");
  json::write_string(out, e.id);
  out.push_back(',');
  key(out, "taxpayer_name");
  json::write_string(out, e.taxpayer_name);
  out.push_back(',');
  key(out, "vkn");
  json::write_string(out, e.vkn);
  out.push_back(',');
  key(out, "userid");
  json::write_string(out, e.userid);
  out.push_back(',');
  key(out, "note");
  json::write_string(out, e.note);
  out.push_back(',');
  key(out, "created_at");
  json::write_int(out, e.created_at);
  out.push_back(',');
  key(out, "updated_at");
  json::write_int(out, e.updated_at);
  out.push_back(',');
  key(out, "rotation_due");
  // The member is written even when unset, as null, so each entry has the same eight members. On
  // reading, null and an absent member both leave it unset.
  if (e.rotation_due) {
    json::write_int(out, *e.rotation_due);
  } else {
    out.append(std::string_view("null"));
  }
}

// Writes a JSON array of objects. The callback gives the members of one item, while the braces and
// commas come from here: two items give [{...},{...}] and an empty list gives [].
template <typename T, typename WriteOne>
void write_list(SecretString& out, std::span<const T> items, WriteOne write_one) {
  out.push_back('[');
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back('{');
    write_one(out, items[i]);
    out.push_back('}');
  }
  out.push_back(']');
}

}  // namespace

// Appends without clearing `out`, so it must come in empty to hold a lone document. The count is
// written as it stands; seal_meta compares it with the list beforehand.
void write_vault_meta(const VaultMeta& meta, SecretString& out) {
  out.push_back('{');
  key(out, "operators");
  write_list(out, std::span<const Operator>(meta.operators), write_operator);
  out.push_back(',');
  key(out, "public_entries");
  write_list(out, std::span<const PublicEntry>(meta.public_entries), write_public_entry);
  out.push_back(',');
  key(out, "entry_count");
  json::write_uint(out, meta.entry_count);
  out.push_back('}');
}

void write_secrets_payload(const SecretsPayload& payload, SecretString& out) {
  write_secrets_payload(payload.entries, payload.operator_keys, out);
}

// Takes spans so that seal_secrets can write the session's entries and keys directly, without
// first copying passwords into a SecretsPayload.
void write_secrets_payload(std::span<const SecretEntry> entries, std::span<const OperatorKey> operator_keys,
                           SecretString& out) {
  out.push_back('{');
  key(out, "entries");
  write_list(out, entries, [](SecretString& o, const SecretEntry& e) {
    key(o, "id");
    json::write_string(o, e.id);
    o.push_back(',');
    key(o, "password");
    json::write_string(o, e.password);
  });
  out.push_back(',');
  key(out, "operator_keys");
  write_list(out, operator_keys, [](SecretString& o, const OperatorKey& k) {
    key(o, "operator");
    json::write_string(o, k.operator_name);
    o.push_back(',');
    key(o, "kek");
    json::write_bytes_compact(o, k.kek.span());
  });
  out.push_back('}');
}

namespace json {

// Peeks at the next value to choose between the string and the object form, then matches the name
// through by_name in both. The match is exact, so "admin" is an unknown variant, not Admin.
ReadResult<Role> read_role(Reader& reader) {
  static constexpr std::string_view kExpected = "one of `Viewer`, `Editor`, `Admin`";
  auto by_name = [&](std::string_view name) -> ReadResult<Role> {
    if (name == "Viewer") return Role::Viewer;
    if (name == "Editor") return Role::Editor;
    if (name == "Admin") return Role::Admin;
    return std::unexpected(reader.error("unknown variant `" + std::string(name) + "`, expected " +
                                        std::string(kExpected)));
  };
  ZUNA_TRY(auto type, reader.peek());
  std::string name;
  if (type == Type::String) {
    ZUNA_CHECK(reader.read_string(name));
    return by_name(name);
  }
  if (type != Type::Object) return std::unexpected(reader.type_error("enum Role"));
  // The one-member form: {"Admin": null}.
  ZUNA_CHECK(reader.begin_object());
  ZUNA_TRY(auto more, reader.next_key(name));
  if (!more) return std::unexpected(reader.error("expected value of enum Role"));
  // The name is judged before its value is read, so {"Root": 1} fails for the unknown variant and
  // not for the number.
  auto role = by_name(name);
  if (!role) return role;
  ZUNA_TRY(auto is_null, reader.read_null_if_present());
  if (!is_null) return std::unexpected(reader.type_error("unit variant"));
  std::string extra;
  // This call must find no further key: {"Admin": null, "Editor": null} is refused instead of
  // letting the first or last name win.
  ZUNA_TRY(const bool another, reader.next_key(extra));
  if (another) return std::unexpected(reader.error("expected a map with a single key"));
  return role;
}

ReadResult<void> read_operator(Reader& reader, Operator& out) {
  static constexpr std::array<std::string_view, 3> kFields = {"name", "role", "created_at"};
  return read_record(
      reader, "Operator", kFields,
      [&](std::size_t i) -> ReadResult<void> {
        // The case numbers are positions in kFields, so a change to the table's order needs the
        // same change here.
        switch (i) {
          case 0: out.name.clear(); return reader.read_string(out.name);
          case 1: return store(read_role(reader), out.role);
          default: return store(reader.read_i64(), out.created_at);
        }
      },
      missing_field(reader, kFields));
}

ReadResult<void> read_public_entry(Reader& reader, PublicEntry& out) {
  static constexpr std::array<std::string_view, 8> kFields = {
      "id", "taxpayer_name", "vkn", "userid", "note", "created_at", "updated_at", "rotation_due"};
  // Follows the first five names of kFields in order, so index 3 fills userid. A further text
  // field needs a place here and a higher bound in the `i < 5` test.
  SecretString* texts[] = {&out.id, &out.taxpayer_name, &out.vkn, &out.userid, &out.note};
  return read_record(
      reader, "PublicEntry", kFields,
      [&](std::size_t i) -> ReadResult<void> {
        if (i < 5) {
          texts[i]->clear();
          return reader.read_string(*texts[i]);
        }
        // A null ends the work here. Any other value falls past the tests for 5 and 6 to the last
        // line, which reads it as an integer.
        if (i == 7) {
          ZUNA_TRY(auto is_null, reader.read_null_if_present());
          if (is_null) {
            out.rotation_due.reset();
            return {};
          }
        }
        if (i == 5) return store(reader.read_i64(), out.created_at);
        if (i == 6) return store(reader.read_i64(), out.updated_at);
        return store(reader.read_i64(), out.rotation_due);
      },
      [&](std::size_t i) -> ReadResult<void> {
        // Index 7, rotation_due, is the one member that may be left out; the other seven give an
        // error.
        if (i == 7) {
          out.rotation_due.reset();
          return {};
        }
        return std::unexpected(reader.error("missing field `" + std::string(kFields[i]) + "`"));
      });
}

ReadResult<void> read_secret_entry(Reader& reader, SecretEntry& out) {
  static constexpr std::array<std::string_view, 2> kFields = {"id", "password"};
  return read_record(
      reader, "SecretEntry", kFields,
      [&](std::size_t i) -> ReadResult<void> {
        SecretString& target = i == 0 ? out.id : out.password;
        target.clear();
        return reader.read_string(target);
      },
      missing_field(reader, kFields));
}

ReadResult<void> read_operator_key(Reader& reader, OperatorKey& out) {
  static constexpr std::array<std::string_view, 2> kFields = {"operator", "kek"};
  return read_record(
      reader, "OperatorKey", kFields,
      [&](std::size_t i) -> ReadResult<void> {
        if (i == 0) {
          out.operator_name.clear();
          return reader.read_string(out.operator_name);
        }
        // No key length is demanded here; open_secrets later refuses a key that is not 32 bytes
        // long.
        return read_bytes(reader, out.kek);
      },
      missing_field(reader, kFields));
}

}  // namespace json

namespace {

// Each element is added first and then read in place, which avoids moving it afterwards. A failed
// read therefore leaves a partly filled last element, so callers must drop the whole list on
// error, as both readers below do by returning the error alone.
template <typename T, typename ReadOne>
json::ReadResult<void> read_list(json::Reader& reader, std::vector<T>& out, ReadOne read_one) {
  out.clear();
  return json::read_array(reader, [&]() -> json::ReadResult<void> {
    out.emplace_back();
    return read_one(reader, out.back());
  });
}

}  // namespace

std::expected<VaultMeta, std::string> read_vault_meta(std::string_view text) {
  static constexpr std::array<std::string_view, 3> kFields = {"operators", "public_entries", "entry_count"};
  json::Reader reader(text);
  VaultMeta meta;
  ZUNA_CHECK(json::read_record(
      reader, "VaultMeta", kFields,
      [&](std::size_t i) -> json::ReadResult<void> {
        if (i == 0) return read_list(reader, meta.operators, json::read_operator);
        if (i == 1) return read_list(reader, meta.public_entries, json::read_public_entry);
        // Stored as read, without comparing it to the length of public_entries.
        return json::store(reader.read_u32(), meta.entry_count);
      },
      json::missing_field(reader, kFields)));
  ZUNA_CHECK(reader.finish());
  return meta;
}

// The payload is handed over only when both lists and finish() succeed. On failure the local
// payload, with whatever passwords it already took in, is destroyed and just the message goes
// back.
std::expected<SecretsPayload, std::string> read_secrets_payload(std::string_view text) {
  static constexpr std::array<std::string_view, 2> kFields = {"entries", "operator_keys"};
  json::Reader reader(text);
  SecretsPayload payload;
  ZUNA_CHECK(json::read_record(
      reader, "SecretsPayload", kFields,
      [&](std::size_t i) -> json::ReadResult<void> {
        if (i == 0) return read_list(reader, payload.entries, json::read_secret_entry);
        return read_list(reader, payload.operator_keys, json::read_operator_key);
      },
      json::missing_field(reader, kFields)));
  ZUNA_CHECK(reader.finish());
  return payload;
}

}  // namespace zuna
