#include "zuna/operators.hpp"

#include <algorithm>

#include "vault_operation.hpp"
#include "zuna/seal.hpp"
#include "zuna/share_lookup.hpp"
#include "zuna/text.hpp"

namespace zuna {
namespace {

// Locked and idle checks, the Admin role and the revision step shared by
// every operator change; gives the revision the change will seal.
Result<std::uint64_t> begin_operator_change(Vault& vault) {
  ZUNA_CHECK(detail::read_preamble(vault));
  ZUNA_CHECK(detail::require_role(vault, Role::Admin));
  return detail::next_revision(vault);
}

std::optional<std::size_t> operator_position(const std::vector<Operator>& operators,
                                             std::string_view name) noexcept {
  for (std::size_t i = 0; i < operators.size(); ++i) {
    if (operators[i].name.view() == name) return i;
  }
  return std::nullopt;
}

// Wraps `section_key` anew for every share of the list, each under its
// operator's stored key-encryption key, so no password is needed. Role,
// parameters and creation time of each share stay.
Status rewrap_shares(std::vector<KeyShare>& shares, const Key32& section_key,
                     std::span<const OperatorKey> operator_keys, std::uint64_t revision) {
  for (KeyShare& share : shares) {
    const auto position = operator_key_position_for(operator_keys, share.operator_name);
    if (!position || operator_keys[*position].kek.size() != Key32::size()) {
      return std::unexpected(VaultError::tampered());
    }
    const Key32 kek(std::span<const std::uint8_t, Key32::size()>(operator_keys[*position].kek.data(), Key32::size()));
    ZUNA_TRY(KeyShare fresh, wrap_key_share(section_key, kek, share.operator_name, share.role, share.kdf, revision,
                                            share.created_at));
    share = std::move(fresh);
  }
  return {};
}

// Fresh section keys for what the change leaves, every share wrapped anew
// under them: an old share, still in the ".bak" and in every copy of an
// earlier file, then opens nothing sealed from now on. The secrets key is
// renewed only with `secrets_too`; a Viewer never held it.
Status renew_section_keys(Session& work, std::uint64_t revision, bool secrets_too) {
  const Key32 meta_key = random_key_32();
  ZUNA_CHECK(rewrap_shares(work.meta_shares, meta_key, work.operator_keys, revision));
  work.meta_key = meta_key;
  if (secrets_too) {
    const Key32 secrets_key = random_key_32();
    ZUNA_CHECK(rewrap_shares(work.shares, secrets_key, work.operator_keys, revision));
    work.secrets_key = secrets_key;
  }
  return {};
}

void take_new_password(KeyShare& share, Role role, const KdfParams& params) {
  share.kdf = params;
  share.role = role;
}

}  // namespace

Status add_operator(Vault& vault, std::string_view name, std::string_view password, Role role,
                    PersistCallback& persist) {
  const std::string_view trimmed = trim_unicode_white_space(name);
  ZUNA_CHECK(detail::check_operator_name(trimmed));
  ZUNA_CHECK(detail::check_password_length(password));
  ZUNA_TRY(const std::uint64_t revision, begin_operator_change(vault));
  const Session& live = *vault.session;
  if (operator_position(live.meta.operators, trimmed) || share_exists_for(live.meta_shares, trimmed)) {
    return std::unexpected(VaultError::already_exists());
  }
  if (live.meta_shares.size() >= kMaxOperators) {
    return std::unexpected(VaultError::limit_exceeded("operators", kMaxOperators, live.meta_shares.size() + 1));
  }
  const KdfParams params = new_kdf_params(vault.kdf_iterations);
  ZUNA_TRY(const Key32 kek, pbkdf2_hmac_sha256(detail::bytes_of(password), params));
  const std::int64_t now = vault.clock->unix_seconds();

  Session work = live;
  work.meta.operators.push_back(Operator{SecretString(trimmed), role, now});
  ZUNA_TRY(KeyShare meta_share, wrap_key_share(work.meta_key, kek, trimmed, role, params, revision, now));
  work.meta_shares.push_back(std::move(meta_share));
  work.operator_keys.push_back(OperatorKey{SecretString(trimmed), SecretBytes(kek.span())});
  if (holds_secrets(role)) {
    if (!work.secrets_key) return std::unexpected(VaultError::locked());
    ZUNA_TRY(KeyShare secrets_share,
             wrap_key_share(*work.secrets_key, kek, trimmed, role, params, revision, now));
    work.shares.push_back(std::move(secrets_share));
  }
  return detail::commit(vault, std::move(work), revision, persist);
}

Status remove_operator(Vault& vault, std::string_view name, PersistCallback& persist) {
  const std::string_view trimmed = trim_unicode_white_space(name);
  ZUNA_TRY(const std::uint64_t revision, begin_operator_change(vault));
  const Session& live = *vault.session;
  const auto position = operator_position(live.meta.operators, trimmed);
  if (!position) return std::unexpected(VaultError::operator_not_found());
  const Role removed_role = live.meta.operators[*position].role;
  const auto admins = std::count_if(live.meta.operators.begin(), live.meta.operators.end(),
                                    [](const Operator& op) { return op.role == Role::Admin; });
  if (removed_role == Role::Admin && admins < 2) return std::unexpected(VaultError::forbidden());
  if (live.operator_name.view() == trimmed) {
    return std::unexpected(VaultError::conflict("kendi hesabınızı silemezsiniz; önce kilitlenin"));
  }

  // `trimmed` may view into the live session, which stays untouched until the
  // commit; the removed records are wiped as they are released.
  Session work = live;
  work.meta.operators.erase(work.meta.operators.begin() + static_cast<std::ptrdiff_t>(*position));
  const auto meta_share = share_position_for(work.meta_shares, trimmed);
  if (!meta_share) return std::unexpected(VaultError::tampered());
  remove_share_at(work.meta_shares, *meta_share);
  const auto key = operator_key_position_for(work.operator_keys, trimmed);
  if (!key) return std::unexpected(VaultError::tampered());
  work.operator_keys.erase(work.operator_keys.begin() + static_cast<std::ptrdiff_t>(*key));
  if (holds_secrets(removed_role)) {
    const auto secrets_share = share_position_for(work.shares, trimmed);
    if (!secrets_share) return std::unexpected(VaultError::tampered());
    remove_share_at(work.shares, *secrets_share);
  }
  ZUNA_CHECK(renew_section_keys(work, revision, holds_secrets(removed_role)));
  return detail::commit(vault, std::move(work), revision, persist);
}

Status rotate_operator(Vault& vault, std::string_view name, std::string_view new_password,
                       PersistCallback& persist) {
  const std::string_view trimmed = trim_unicode_white_space(name);
  ZUNA_CHECK(detail::check_password_length(new_password));
  ZUNA_TRY(const std::uint64_t revision, begin_operator_change(vault));
  const Session& live = *vault.session;
  const auto position = operator_position(live.meta.operators, trimmed);
  if (!position) return std::unexpected(VaultError::operator_not_found());
  const Role role = live.meta.operators[*position].role;
  const KdfParams params = new_kdf_params(vault.kdf_iterations);
  ZUNA_TRY(const Key32 kek, pbkdf2_hmac_sha256(detail::bytes_of(new_password), params));

  // The operator's shares take the new parameters and its listed role; the
  // renewal below wraps them under the new key-encryption key.
  Session work = live;
  const auto meta_share = share_position_for(work.meta_shares, trimmed);
  if (!meta_share) return std::unexpected(VaultError::tampered());
  take_new_password(work.meta_shares[*meta_share], role, params);
  if (holds_secrets(role)) {
    if (!work.secrets_key) return std::unexpected(VaultError::locked());
    const auto secrets_share = share_position_for(work.shares, trimmed);
    if (!secrets_share) return std::unexpected(VaultError::tampered());
    take_new_password(work.shares[*secrets_share], role, params);
  }
  const auto key = operator_key_position_for(work.operator_keys, trimmed);
  if (!key) return std::unexpected(VaultError::tampered());
  // Assigning releases the old key-encryption key, which wipes it.
  work.operator_keys[*key].kek = SecretBytes(kek.span());
  // The old password still opens the old shares wherever a copy of an
  // earlier file lies, so the keys they wrap must not seal anything new.
  ZUNA_CHECK(renew_section_keys(work, revision, holds_secrets(role)));
  return detail::commit(vault, std::move(work), revision, persist);
}

Result<std::vector<Operator>> list_operators(Vault& vault) {
  ZUNA_CHECK(detail::read_preamble(vault));
  return vault.session->meta.operators;
}

Result<VaultFileV2> export_backup(Vault& vault, std::string_view backup_password) {
  ZUNA_CHECK(detail::read_preamble(vault));
  ZUNA_CHECK(detail::check_password_length(backup_password));
  ZUNA_CHECK(detail::require_role(vault, Role::Admin));
  const Session& live = *vault.session;
  if (!live.secret_entries || !live.secrets_key) return std::unexpected(VaultError::locked());

  VaultMeta meta;
  meta.operators.push_back(Operator{SecretString(kBackupOperatorName), Role::Admin, vault.clock->unix_seconds()});
  meta.public_entries = live.meta.public_entries;
  meta.entry_count = live.meta.entry_count;
  const KdfParams params = new_kdf_params(vault.kdf_iterations);
  ZUNA_TRY(const Key32 kek, pbkdf2_hmac_sha256(detail::bytes_of(backup_password), params));
  const std::vector<OperatorKey> backup_keys{OperatorKey{SecretString(kBackupOperatorName), SecretBytes(kek.span())}};

  // Section keys of its own: the backup's password must open the backup and
  // nothing else, not the live file nor any later revision of it.
  const Key32 meta_key = random_key_32();
  const Key32 secrets_key = random_key_32();
  const std::uint64_t revision = vault.file.revision;
  VaultFileV2 backup;
  backup.format = kFormatVersion;
  backup.revision = revision;
  ZUNA_TRY(backup.metadata, seal_meta(meta_key, params, meta, revision));
  ZUNA_TRY(backup.secrets, seal_secrets(secrets_key, params, *live.secret_entries, backup_keys, revision));
  const std::int64_t now = vault.clock->unix_seconds();
  ZUNA_TRY(KeyShare meta_share, wrap_key_share(meta_key, kek, kBackupOperatorName, Role::Admin, params, revision, now));
  ZUNA_TRY(KeyShare secrets_share,
           wrap_key_share(secrets_key, kek, kBackupOperatorName, Role::Admin, params, revision, now));
  backup.meta_shares.push_back(std::move(meta_share));
  backup.shares.push_back(std::move(secrets_share));
  return backup;
}

}  // namespace zuna
