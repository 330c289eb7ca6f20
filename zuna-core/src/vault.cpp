/*
 * Creates, opens, unlocks and locks a vault, and supplies the checks and the commit step that
 * vault operations share. A Vault pairs the sealed file with an optional Session of decrypted
 * data, and an empty session is what "locked" means. unlock_vault goes from password to share,
 * from share to section key, from key to decrypted section, and builds the session from the
 * result. A change runs the other way: commit seals an edited session, persists the file and then
 * replaces both in memory. The idle check rests on last_activity, which the preamble, locking and
 * opening all set.
 */
#include "zuna/vault.hpp"

#include <system_error>
#include <thread>

#include "derivation_count.hpp"
#include "vault_operation.hpp"
#include "zuna/seal.hpp"
#include "zuna/share_lookup.hpp"
#include "zuna/text.hpp"

namespace zuna {
namespace detail {

// On a vault that is already locked it returns before reading the clock. A call that passes
// restarts the idle period, so an expired session is noticed at the next call and not by a timer.
Status read_preamble(Vault& vault) {
  if (!vault.session) return std::unexpected(VaultError::locked());
  const auto now = vault.clock->monotonic();
  // Must run before last_activity takes the new time: the other way round the elapsed time would
  // be 0 and a session would hardly ever expire.
  if (idle_limit_reached(vault, now)) {
    vault.session.reset();
    vault.last_activity = now;
    return std::unexpected(VaultError::locked());
  }
  vault.last_activity = now;
  return {};
}

// Dereferences the session, so read_preamble must have succeeded first. The comparison makes the
// numeric order of Role the order of rights; reordering the enumerators would change who may do
// what.
Status require_role(const Vault& vault, Role least) {
  if (static_cast<int>(vault.session->role) < static_cast<int>(least)) {
    return std::unexpected(VaultError::forbidden());
  }
  return {};
}

Result<std::uint64_t> next_revision(const Vault& vault) {
  // Adding 1 to the largest value would wrap to 0 and make the newest file look like the oldest.
  if (vault.file.revision == std::numeric_limits<std::uint64_t>::max()) {
    return std::unexpected(VaultError::conflict("revision taşması"));
  }
  return vault.file.revision + 1;
}

// A failure in sealing or persisting returns before either assignment, so file and session in
// memory still match what was last persisted. The two moves come last because nothing after them
// can fail with an error value.
Status commit(Vault& vault, Session&& work, std::uint64_t revision, PersistCallback& persist) {
  ZUNA_TRY(VaultFileV2 sealed, seal_vault(work, vault.kdf_iterations, revision));
  ZUNA_CHECK(persist.persist(sealed));
  vault.file = std::move(sealed);
  vault.session = std::move(work);
  return {};
}

Status check_password_length(std::string_view password) {
  // Counts Unicode scalar values, not bytes: seven letters "ğ" take fourteen bytes and are still
  // one short of eight.
  if (count_scalar_values(password) < kMinPasswordChars) {
    return std::unexpected(VaultError::invalid_format("parola en az " + std::to_string(kMinPasswordChars) +
                                                      " karakter olmalı"));
  }
  return {};
}

Status check_field_length(std::string_view field, std::string_view what) {
  // Measured in bytes, and the limit itself is allowed: 256 pass, 257 are refused with both
  // numbers in the error.
  if (field.size() > kMaxFieldBytes) {
    return std::unexpected(VaultError::limit_exceeded(std::string(what), kMaxFieldBytes, field.size()));
  }
  return {};
}

Status check_entry_fields(const PublicEntry& entry) {
  if (entry.id.empty()) return std::unexpected(VaultError::invalid_format("id boş olamaz"));
  ZUNA_CHECK(check_field_length(entry.id, "id"));
  ZUNA_CHECK(check_field_length(entry.taxpayer_name, "taxpayer_name"));
  ZUNA_CHECK(check_field_length(entry.vkn, "vkn"));
  ZUNA_CHECK(check_field_length(entry.userid, "userid"));
  return check_field_length(entry.note, "note");
}

Status check_operator_name(std::string_view trimmed) {
  // A name made of white space alone arrives here empty, because callers trim first.
  if (trimmed.empty()) return std::unexpected(VaultError::invalid_format("operatör adı boş olamaz"));
  return check_field_length(trimmed, "operator");
}

}  // namespace detail

namespace {

// Steps 5 to 10 of the unlock: what the decrypted public section must agree
// with before anybody is let in.
Result<Role> check_decrypted_meta(const VaultFileV2& file, const VaultMeta& meta, std::uint32_t bound_count,
                                  std::string_view name) {
  // One error for every mismatch, without telling which rule was broken.
  const auto tampered = [] { return std::unexpected(VaultError::tampered()); };
  // Three counts have to agree: the one that came with the decrypted section, the one written in
  // the metadata and the length of the list. Counts of 3 and 3 with two entries present are
  // refused.
  if (meta.entry_count != bound_count || meta.public_entries.size() != meta.entry_count) return tampered();
  if (meta.operators.empty() || meta.operators.size() > kMaxOperators) return tampered();
  for (std::size_t i = 0; i < meta.operators.size(); ++i) {
    const auto& op = meta.operators[i].name;
    if (op.empty() || op.size() > kMaxFieldBytes) return tampered();
    // Comparing all pairs is cheap at this size: 32 operators need 496 comparisons.
    for (std::size_t j = 0; j < i; ++j) {
      if (meta.operators[j].name == op) return tampered();
    }
  }
  for (const PublicEntry& e : meta.public_entries) {
    if (e.id.empty() || e.id.size() > kMaxFieldBytes) return tampered();
  }
  // Equal counts, distinct names and a share found for each name together leave no share without
  // an operator.
  if (meta.operators.size() != file.meta_shares.size()) return tampered();
  for (const Operator& op : meta.operators) {
    const KeyShare* share = find_share_for(file.meta_shares, op.name);
    // The share states its role in the clear; the decrypted list decides, and the two may not
    // differ.
    if (share == nullptr || share->role != op.role) return tampered();
  }
  for (const Operator& op : meta.operators) {
    if (op.name == name) return op.role;
  }
  return tampered();
}

// The secrets share's key, derived on a second thread while the calling
// thread derives the meta share's: the two derivations are most of an
// unlock and neither needs the other. Where no thread can be started it is
// derived on the calling thread when asked for.
class SecretsUnwrap {
 public:
  // Keeps a view of the password and a reference to the share, so both must outlive this object.
  // The worker captures this, which is why copying is deleted and, with it, moving.
  SecretsUnwrap(std::string_view password, const KeyShare& share, std::uint32_t format)
      : password_(password), share_(share), format_(format) {
    try {
      worker_ = std::thread([this] {
        // The derivation counter is per thread, so the worker notes its own share and join()
        // credits it to the calling thread.
        const std::uint64_t before = derivations_on_this_thread();
        result_ = unwrap_share(detail::bytes_of(password_), share_, format_);
        worker_derivations_ = derivations_on_this_thread() - before;
      });
    } catch (const std::system_error&) {
    }
  }
  SecretsUnwrap(const SecretsUnwrap&) = delete;
  SecretsUnwrap& operator=(const SecretsUnwrap&) = delete;
  // A std::thread destroyed while joinable ends the program, and unlock_vault can return early
  // with the worker still running.
  ~SecretsUnwrap() { join(); }

  Result<Key32> take() {
    join();
    // Still empty when the thread could not be started. The result is moved out below, so call
    // take() once.
    if (!result_) result_ = unwrap_share(detail::bytes_of(password_), share_, format_);
    return std::move(*result_);
  }

 private:
  void join() {
    // After the first join the thread is no longer joinable, so take() followed by the destructor
    // adds the count once.
    if (!worker_.joinable()) return;
    worker_.join();
    detail::add_derivations_on_this_thread(worker_derivations_);
  }

  std::string_view password_;
  const KeyShare& share_;
  std::uint32_t format_;
  // Written by the worker and read after join(), which is the only synchronisation it needs.
  std::optional<Result<Key32>> result_;
  std::uint64_t worker_derivations_ = 0;
  std::thread worker_;
};

}  // namespace

// A clock that stands still or runs backwards counts as no time passed. A timeout of 0 is reached
// at once; with a timeout of 2, 1,999,999 ns are 1 ms and do not reach it.
bool idle_limit_reached(const Vault& vault, std::chrono::nanoseconds now) noexcept {
  const std::uint64_t elapsed_ns =
      now > vault.last_activity
          ? static_cast<std::uint64_t>(now.count()) - static_cast<std::uint64_t>(vault.last_activity.count())
          : 0;
  // Whole milliseconds compared, so nothing can overflow.
  return elapsed_ns / 1000000 >= vault.idle_timeout_ms;
}

// The vault starts locked, with no session. It keeps a pointer to the clock, which must outlive
// it.
Result<Vault> open_locked_vault(VaultFileV2 file, const Clock& clock) {
  ZUNA_CHECK(validate_vault_file(file));
  Vault vault;
  vault.file = std::move(file);
  vault.clock = &clock;
  vault.last_activity = clock.monotonic();
  return vault;
}

Result<Vault> create_vault(std::string_view admin_name, std::string_view password, VaultMeta initial_meta,
                           std::vector<SecretEntry> initial_secrets, PersistCallback& persist,
                           const Clock& clock) {
  const std::string_view name = trim_unicode_white_space(admin_name);
  ZUNA_CHECK(detail::check_operator_name(name));
  ZUNA_CHECK(detail::check_password_length(password));
  auto& entries = initial_meta.public_entries;
  if (entries.size() > kMaxEntries) {
    return std::unexpected(VaultError::limit_exceeded("entries", kMaxEntries, entries.size()));
  }
  for (const PublicEntry& e : entries) ZUNA_CHECK(detail::check_entry_fields(e));
  for (const SecretEntry& s : initial_secrets) ZUNA_CHECK(detail::check_field_length(s.password, "password"));
  if (initial_secrets.size() != entries.size()) {
    return std::unexpected(VaultError::invalid_format("her kamusal kaydın tam bir şifre eşleşmesi olmalı"));
  }
  for (const PublicEntry& e : entries) {
    bool matched = false;
    for (const SecretEntry& s : initial_secrets) matched = matched || s.id == e.id;
    if (!matched) return std::unexpected(VaultError::invalid_format("şifre eşleşmesi eksik"));
  }

  const std::int64_t now = clock.unix_seconds();
  // Operators and entry count supplied by the caller are discarded; the new Admin is the sole
  // operator.
  initial_meta.operators.clear();
  initial_meta.operators.push_back(Operator{SecretString(name), Role::Admin, now});
  initial_meta.entry_count = static_cast<std::uint32_t>(entries.size());

  Session session;
  session.meta_key = random_key_32();
  session.secrets_key = random_key_32();
  const KdfParams params = new_kdf_params(kDefaultIterations);
  // One derivation gives the key that wraps both section keys, so both shares carry the same
  // parameters.
  ZUNA_TRY(Key32 kek, pbkdf2_hmac_sha256(detail::bytes_of(password), params));
  ZUNA_TRY(KeyShare meta_share, wrap_key_share(session.meta_key, kek, name, Role::Admin, params, 1, now));
  ZUNA_TRY(KeyShare secrets_share,
           wrap_key_share(*session.secrets_key, kek, name, Role::Admin, params, 1, now));
  session.operator_name = SecretString(name);
  session.meta = std::move(initial_meta);
  session.secret_entries = std::move(initial_secrets);
  // The wrapping key stays in the session so that section keys can be wrapped again for this
  // operator without its password.
  session.operator_keys.push_back(OperatorKey{SecretString(name), SecretBytes(kek.span())});
  session.meta_shares.push_back(std::move(meta_share));
  session.shares.push_back(std::move(secrets_share));
  session.role = Role::Admin;

  // Revision 1 matches the revision bound into both shares above. If persisting fails, no vault is
  // returned.
  ZUNA_TRY(VaultFileV2 file, seal_vault(session, kDefaultIterations, 1));
  ZUNA_CHECK(persist.persist(file));
  Vault vault;
  vault.file = std::move(file);
  vault.session = std::move(session);
  vault.clock = &clock;
  vault.last_activity = clock.monotonic();
  return vault;
}

// Each failure returns before lock_vault below, so a failed attempt leaves an already open session
// as it was.
Result<Role> unlock_vault(Vault& vault, std::string_view operator_name, std::string_view password) {
  const VaultFileV2& file = vault.file;
  const std::string_view name = trim_unicode_white_space(operator_name);
  const KeyShare* meta_share = find_share_for(file.meta_shares, name);
  if (meta_share == nullptr) return std::unexpected(VaultError::operator_not_found());
  // The role in the clear only decides whether to start early; the checks
  // below run in the same order as without it, on the decrypted role.
  const KeyShare* secrets_share = find_share_for(file.shares, name);
  std::optional<SecretsUnwrap> early_secrets;
  if (holds_secrets(meta_share->role) && secrets_share != nullptr && secrets_share->role == meta_share->role) {
    early_secrets.emplace(password, *secrets_share, file.format);
  }

  ZUNA_TRY(Key32 meta_key, unwrap_share(detail::bytes_of(password), *meta_share, file.format));
  ZUNA_TRY(DecryptedDomain decrypted, decrypt_domain(meta_key, file.revision, file.format, file.metadata, "meta"));
  auto meta = read_vault_meta(
      std::string_view(reinterpret_cast<const char*>(decrypted.plaintext.data()), decrypted.plaintext.size()));
  // Released before the parse result is looked at, so the failing path gives up the plaintext too.
  decrypted.plaintext.release();
  if (!meta) return std::unexpected(VaultError::tampered());
  ZUNA_TRY(const Role role, check_decrypted_meta(file, *meta, decrypted.entry_count, name));

  Session session;
  session.operator_name = SecretString(name);
  session.meta = std::move(*meta);
  session.meta_shares = file.meta_shares;
  session.shares = file.shares;
  session.meta_key = meta_key;
  session.role = role;

  // Role and secrets list must agree both ways: a role that holds secrets needs a share of the
  // same role, and any other role must have none.
  if (holds_secrets(role)) {
    if (secrets_share == nullptr || secrets_share->role != role) return std::unexpected(VaultError::tampered());
    ZUNA_TRY(Key32 secrets_key, early_secrets ? early_secrets->take()
                                              : unwrap_share(detail::bytes_of(password), *secrets_share, file.format));
    ZUNA_TRY(SecretsPayload payload, open_secrets(secrets_key, file));
    session.secret_entries = std::move(payload.entries);
    session.operator_keys = std::move(payload.operator_keys);
    session.secrets_key = secrets_key;
  } else if (secrets_share != nullptr) {
    return std::unexpected(VaultError::tampered());
  }

  // Drops the previous session and sets last_activity after the slow derivations, so their time
  // does not count as idle.
  lock_vault(vault);
  vault.session = std::move(session);
  return role;
}

void lock_vault(Vault& vault) {
  vault.session.reset();
  vault.last_activity = vault.clock->monotonic();
}

// Also forgets the sealed file. The clock pointer stays, and lock_vault needs it to be set.
void drop_vault(Vault& vault) {
  lock_vault(vault);
  vault.file = VaultFileV2{};
}

}  // namespace zuna
