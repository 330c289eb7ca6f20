#pragma once
// The vault's records and roles, and their compact JSON forms.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zuna/error.hpp"
#include "zuna/secret.hpp"

namespace zuna {

enum class Role : std::uint8_t { Viewer = 0, Editor = 1, Admin = 2 };

// "Viewer", "Editor" or "Admin": the stored name.
std::string_view role_name(Role role) noexcept;
// Editor and Admin hold a share of the secrets section.
inline bool holds_secrets(Role role) noexcept { return role != Role::Viewer; }

// Every text of the records is wiped when its session goes.
struct PublicEntry {
  SecretString id;
  SecretString taxpayer_name;
  SecretString vkn;
  SecretString userid;
  SecretString note;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  std::optional<std::int64_t> rotation_due;
  friend bool operator==(const PublicEntry&, const PublicEntry&) = default;
};

struct SecretEntry {
  SecretString id;
  SecretString password;
  friend bool operator==(const SecretEntry&, const SecretEntry&) = default;
};

struct Operator {
  SecretString name;
  Role role = Role::Viewer;
  std::int64_t created_at = 0;
  friend bool operator==(const Operator&, const Operator&) = default;
};

struct OperatorKey {
  SecretString operator_name;  // JSON key "operator"
  SecretBytes kek;
  friend bool operator==(const OperatorKey&, const OperatorKey&) = default;
};

struct VaultMeta {
  std::vector<Operator> operators;
  std::vector<PublicEntry> public_entries;
  std::uint32_t entry_count = 0;
  friend bool operator==(const VaultMeta&, const VaultMeta&) = default;
};

struct SecretsPayload {
  std::vector<SecretEntry> entries;
  std::vector<OperatorKey> operator_keys;
  friend bool operator==(const SecretsPayload&, const SecretsPayload&) = default;
};

// Compact JSON, written straight into a wiping buffer.
void write_vault_meta(const VaultMeta& meta, SecretString& out);
void write_secrets_payload(const SecretsPayload& payload, SecretString& out);
void write_secrets_payload(std::span<const SecretEntry> entries, std::span<const OperatorKey> operator_keys,
                           SecretString& out);

// Strict readers. The error text is the JSON reader's own description; the
// callers turn it into Tampered.
std::expected<VaultMeta, std::string> read_vault_meta(std::string_view json);
std::expected<SecretsPayload, std::string> read_secrets_payload(std::string_view json);

}  // namespace zuna
