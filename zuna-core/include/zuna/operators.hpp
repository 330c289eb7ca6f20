#pragma once
// Who can open the vault: adding and removing operators, giving one a new
// password, and building a backup file for a single operator "yedek".

#include <string_view>
#include <vector>

#include "zuna/vault.hpp"

namespace zuna {

// The one operator of a backup file, the name it is opened as.
inline constexpr std::string_view kBackupOperatorName = "yedek";

Status add_operator(Vault& vault, std::string_view name, std::string_view password, Role role,
                    PersistCallback& persist);

// Replaces the section keys the removed operator could open, so its old
// shares open nothing of the new file.
Status remove_operator(Vault& vault, std::string_view name, PersistCallback& persist);

// Wraps the operator's shares under its new password and, as a removal does,
// replaces the section keys its old password could open, so the old shares
// left in earlier copies of the file open nothing of the new one.
Status rotate_operator(Vault& vault, std::string_view name, std::string_view new_password,
                       PersistCallback& persist);

Result<std::vector<Operator>> list_operators(Vault& vault);

// A complete vault file for the single operator "yedek", sealed under section
// keys of its own; nothing is persisted and the vault is left as it was.
Result<VaultFileV2> export_backup(Vault& vault, std::string_view backup_password);

}  // namespace zuna
