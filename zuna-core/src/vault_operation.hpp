#pragma once
// The shared beginning and end of every vault operation.

#include <span>
#include <string_view>

#include "zuna/vault.hpp"

namespace zuna::detail {

// Locked check and idle check: an expired session is released here.
Status read_preamble(Vault& vault);
// Forbidden below the operation's least role.
Status require_role(const Vault& vault, Role least);
// The revision the change will seal; Conflict at the largest revision.
Result<std::uint64_t> next_revision(const Vault& vault);
// Seals the work copy, persists it, and only then takes file and session.
Status commit(Vault& vault, Session&& work, std::uint64_t revision, PersistCallback& persist);

// Argument rules shared by several operations.
Status check_password_length(std::string_view password);
Status check_field_length(std::string_view field, std::string_view what);
// The rules an entry must keep before it is stored, in the order they are
// reported: a non-empty id, then each text within its byte limit.
Status check_entry_fields(const PublicEntry& entry);
// An operator name after trimming: not empty, at most 256 bytes.
Status check_operator_name(std::string_view trimmed);

// The UTF-8 bytes of a password, as key derivation takes them.
inline std::span<const std::uint8_t> bytes_of(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace zuna::detail
