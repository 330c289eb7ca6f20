/*
 * Lists, reveals, adds, updates and deletes vault entries. A change runs in a fixed order:
 * begin_entry_change checks access and gives the next revision, the input is checked, a copy of
 * the session is edited, and detail::commit gets that copy with the revision and the persist
 * callback. Since edits touch only the copy, a change refused by a check leaves the live session
 * as it was. Public and secret entries sit in two lists paired by id, and every change has to keep
 * both lists and entry_count in step.
 */
#include "zuna/entries.hpp"

#include <array>

#include "vault_operation.hpp"
#include "zuna/random.hpp"
#include "zuna/seal.hpp"

namespace zuna {
namespace {

// Locked and idle checks, the Editor role and the revision step shared by
// every entry change; gives the revision the change will seal.
Result<std::uint64_t> begin_entry_change(Vault& vault) {
  ZUNA_CHECK(detail::read_preamble(vault));
  ZUNA_CHECK(detail::require_role(vault, Role::Editor));
  return detail::next_revision(vault);
}

// Linear search that gives the first match, or nullopt when no id is equal. A position found in
// the live session also holds in a fresh copy, because copying a vector keeps its order.
template <typename Record>
std::optional<std::size_t> position_of_id(const std::vector<Record>& records, std::string_view id) noexcept {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].id.view() == id) return i;
  }
  return std::nullopt;
}

// The position must be below records.size(); later records move down by one, so positions taken
// earlier for them go stale.
template <typename Record>
void erase_at(std::vector<Record>& records, std::size_t position) {
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace

Result<std::vector<PublicEntry>> list_entries(Vault& vault) {
  ZUNA_CHECK(detail::read_preamble(vault));
  return vault.session->meta.public_entries;
}

// Needs the Editor role although it changes nothing.
Result<SecretString> reveal_password(Vault& vault, std::string_view id) {
  ZUNA_CHECK(detail::read_preamble(vault));
  ZUNA_CHECK(detail::require_role(vault, Role::Editor));
  const auto& secrets = vault.session->secret_entries;
  // A session can be open without its secret section; that is reported as locked, not as a missing
  // entry.
  if (!secrets) return std::unexpected(VaultError::locked());
  const auto position = position_of_id(*secrets, id);
  if (!position) return std::unexpected(VaultError::not_found());
  return (*secrets)[*position].password;
}

Status add_entry(Vault& vault, PublicEntry entry, std::string_view password, PersistCallback& persist) {
  EntryBatch batch(vault);
  ZUNA_CHECK(batch.add(std::move(entry), password));
  return batch.commit(persist);
}

// The first call does the access checks and takes the copy; later calls stage onto the same copy
// under the same revision. All checks come before the first push_back, so a refused entry leaves
// those staged earlier untouched.
Status EntryBatch::add(PublicEntry entry, std::string_view password) {
  if (!work_) {
    ZUNA_TRY(revision_, begin_entry_change(vault_));
    // The decrypted session is copied once for the whole batch.
    work_ = *vault_.session;
  }
  Session& work = *work_;
  ZUNA_CHECK(detail::check_entry_fields(entry));
  ZUNA_CHECK(detail::check_field_length(password, "password"));
  const std::size_t count = work.meta.public_entries.size();
  if (position_of_id(work.meta.public_entries, entry.id)) return std::unexpected(VaultError::already_exists());
  // Reports the size the list would have reached: with kMaxEntries already stored, found is
  // kMaxEntries + 1.
  if (count >= kMaxEntries) return std::unexpected(VaultError::limit_exceeded("entries", kMaxEntries, count + 1));
  if (!work.secret_entries) return std::unexpected(VaultError::locked());

  entry.updated_at = vault_.clock->unix_seconds();
  // The secret half goes first because it copies entry.id, which the std::move on the next line
  // gives away.
  work.secret_entries->push_back(SecretEntry{entry.id, SecretString(password)});
  work.meta.public_entries.push_back(std::move(entry));
  work.meta.entry_count = static_cast<std::uint32_t>(work.meta.public_entries.size());
  ++added_;
  return {};
}

Status EntryBatch::commit(PersistCallback& persist) {
  // An empty batch succeeds without calling persist or using up a revision.
  if (added_ == 0) return {};
  Status committed = detail::commit(vault_, std::move(*work_), revision_, persist);
  work_.reset();
  return committed;
}

// Replaces the public fields of the entry with the same id. A nullopt password keeps the stored
// one, while an engaged but empty view counts as a new password.
Status update_entry(Vault& vault, PublicEntry entry, std::optional<std::string_view> new_password,
                    PersistCallback& persist) {
  ZUNA_TRY(const std::uint64_t revision, begin_entry_change(vault));
  const Session& live = *vault.session;
  ZUNA_CHECK(detail::check_entry_fields(entry));
  if (new_password) ZUNA_CHECK(detail::check_field_length(*new_password, "password"));
  const auto position = position_of_id(live.meta.public_entries, entry.id);
  if (!position) return std::unexpected(VaultError::not_found());
  if (!live.secret_entries) return std::unexpected(VaultError::locked());
  const auto secret_position = position_of_id(*live.secret_entries, entry.id);
  // A public entry without a secret partner breaks the pairing of the two lists, so it is
  // tampering rather than not found.
  if (!secret_position) return std::unexpected(VaultError::tampered());

  Session work = live;
  PublicEntry& stored = work.meta.public_entries[*position];
  // The creation time is taken from the stored entry before it is overwritten; whatever the caller
  // put there is ignored.
  entry.created_at = stored.created_at;
  entry.updated_at = vault.clock->unix_seconds();
  stored = std::move(entry);
  // Assigning releases the old password's buffer, which wipes it.
  if (new_password) (*work.secret_entries)[*secret_position].password = SecretString(*new_password);
  return detail::commit(vault, std::move(work), revision, persist);
}

Status delete_entry(Vault& vault, std::string_view id, PersistCallback& persist) {
  ZUNA_TRY(const std::uint64_t revision, begin_entry_change(vault));
  const Session& live = *vault.session;
  const auto position = position_of_id(live.meta.public_entries, id);
  if (!position) return std::unexpected(VaultError::not_found());
  if (!live.secret_entries) return std::unexpected(VaultError::locked());
  const auto secret_position = position_of_id(*live.secret_entries, id);
  if (!secret_position) return std::unexpected(VaultError::tampered());

  // `id` may view into the live session, so only positions are used from here.
  Session work = live;
  erase_at(work.meta.public_entries, *position);
  erase_at(*work.secret_entries, *secret_position);
  work.meta.entry_count = static_cast<std::uint32_t>(work.meta.public_entries.size());
  return detail::commit(vault, std::move(work), revision, persist);
}

// Builds an entry without touching a vault; add_entry does the checks. The id is 16 random bytes
// as 32 lowercase hex digits, so a byte 0xAF becomes "af".
PublicEntry new_public_entry(std::string_view taxpayer_name, std::string_view vkn, std::string_view userid,
                             std::string_view note, const Clock& clock) {
  std::array<std::uint8_t, 16> random{};
  random_bytes(random);
  constexpr char kHex[] = "0123456789abcdef";
  PublicEntry entry;
  for (const std::uint8_t byte : random) {
    entry.id.push_back(kHex[byte >> 4]);
    entry.id.push_back(kHex[byte & 0x0F]);
  }
  entry.taxpayer_name = SecretString(taxpayer_name);
  entry.vkn = SecretString(vkn);
  entry.userid = SecretString(userid);
  entry.note = SecretString(note);
  entry.created_at = entry.updated_at = clock.unix_seconds();
  return entry;
}

}  // namespace zuna
