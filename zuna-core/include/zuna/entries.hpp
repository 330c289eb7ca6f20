#pragma once
// Taxpayer entries of an unlocked vault: listing, revealing one password,
// adding, changing and deleting. Changes reach the disk through the persist
// callback before the vault takes them.

#include <optional>
#include <string_view>
#include <vector>

#include "zuna/clock.hpp"
#include "zuna/vault.hpp"

namespace zuna {

Result<std::vector<PublicEntry>> list_entries(Vault& vault);

// The caller owns the copy; it is wiped when released.
Result<SecretString> reveal_password(Vault& vault, std::string_view id);

Status add_entry(Vault& vault, PublicEntry entry, std::string_view password, PersistCallback& persist);

// Several entries added in one change, sealed and persisted once: each is
// checked as add_entry checks it, against the vault's entries and those
// added to the batch before it. The vault takes none of them before commit.
class EntryBatch {
 public:
  explicit EntryBatch(Vault& vault) : vault_(vault) {}
  EntryBatch(const EntryBatch&) = delete;
  EntryBatch& operator=(const EntryBatch&) = delete;

  // What add_entry would report for this entry at this point; the first
  // call runs the checks of the vault and the role.
  Status add(PublicEntry entry, std::string_view password);
  std::size_t added() const noexcept { return added_; }
  // Seals the batch with the next revision and persists it; a batch that
  // added nothing writes nothing. On failure the vault is as it was.
  Status commit(PersistCallback& persist);

 private:
  Vault& vault_;
  std::optional<Session> work_;
  std::uint64_t revision_ = 0;
  std::size_t added_ = 0;
};

// `entry.id` names the entry to change; without a new password the stored
// one is kept.
Status update_entry(Vault& vault, PublicEntry entry, std::optional<std::string_view> new_password,
                    PersistCallback& persist);

Status delete_entry(Vault& vault, std::string_view id, PersistCallback& persist);

// A fresh entry with a random 128-bit id; the texts are taken as given.
PublicEntry new_public_entry(std::string_view taxpayer_name, std::string_view vkn, std::string_view userid,
                             std::string_view note, const Clock& clock = system_clock());

}  // namespace zuna
