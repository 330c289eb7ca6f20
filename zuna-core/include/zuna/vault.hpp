#pragma once
// The in-memory vault: the file as last loaded or saved and, while an
// operator is signed in, the decrypted session. Every change reaches the disk
// through a PersistCallback before the vault takes it as its own.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zuna/clock.hpp"
#include "zuna/session.hpp"
#include "zuna/vault_file.hpp"

namespace zuna {

inline constexpr std::uint64_t kDefaultIdleTimeoutMs = 600000;
inline constexpr std::size_t kMaxFieldBytes = 256;
inline constexpr std::size_t kMinPasswordChars = 8;

// Hands a sealed file to the store. It must not call back into the Vault.
class PersistCallback {
 public:
  virtual ~PersistCallback() = default;
  virtual Status persist(const VaultFileV2& file) = 0;
};

struct Vault {
  VaultFileV2 file;
  std::optional<Session> session;
  std::chrono::nanoseconds last_activity{0};
  std::uint64_t idle_timeout_ms = kDefaultIdleTimeoutMs;
  std::uint32_t kdf_iterations = kDefaultIterations;
  const Clock* clock = &system_clock();
};

// The one way from a loaded file to a locked vault: the file passes
// validate_vault_file first, and its error is the result otherwise.
Result<Vault> open_locked_vault(VaultFileV2 file, const Clock& clock = system_clock());

// Takes over the initial records; they are released (wiped) on failure.
Result<Vault> create_vault(std::string_view admin_name, std::string_view password, VaultMeta initial_meta,
                           std::vector<SecretEntry> initial_secrets, PersistCallback& persist,
                           const Clock& clock = system_clock());
Result<Role> unlock_vault(Vault& vault, std::string_view operator_name, std::string_view password);
void lock_vault(Vault& vault);
// The idle limit: no operation has stamped the vault for `idle_timeout_ms`,
// counted in whole milliseconds; a clock that reads earlier than the last
// activity counts as no time.
bool idle_limit_reached(const Vault& vault, std::chrono::nanoseconds now) noexcept;
// Locks, then lets the file go.
void drop_vault(Vault& vault);

}  // namespace zuna
