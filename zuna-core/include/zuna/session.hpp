#pragma once
// The unlocked state of a vault: decrypted records and both section keys.
// Every text and key in it is a wiping type, so a released or copied-then-
// released session leaves nothing behind.

#include <optional>
#include <vector>

#include "zuna/keys.hpp"
#include "zuna/records.hpp"
#include "zuna/secret.hpp"

namespace zuna {

struct Session {
  SecretString operator_name;  // the signed-in operator
  VaultMeta meta;
  std::optional<std::vector<SecretEntry>> secret_entries;  // Editor and Admin only
  std::vector<OperatorKey> operator_keys;                  // empty for a Viewer
  std::vector<KeyShare> meta_shares;
  std::vector<KeyShare> shares;
  Key32 meta_key;
  std::optional<Key32> secrets_key;  // present exactly when secret_entries is
  Role role = Role::Viewer;
};

}  // namespace zuna
