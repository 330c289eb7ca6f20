#pragma once
// Sealing a session into a vault file, validating a loaded file without any
// key, and opening its sections.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zuna/session.hpp"
#include "zuna/vault_file.hpp"

namespace zuna {

inline constexpr std::uint32_t kMaxEntries = 1000;
inline constexpr std::size_t kMaxOperators = 32;

struct DecryptedDomain {
  SecretBytes plaintext;
  std::uint32_t entry_count = 0;
};

// Reads the session and changes nothing in it.
Result<VaultFileV2> seal_vault(const Session& session, std::uint32_t iterations, std::uint64_t revision);
Result<Domain> seal_meta(const Key32& meta_key, const KdfParams& params, const VaultMeta& meta,
                         std::uint64_t revision);
Result<Domain> seal_secrets(const Key32& secrets_key, const KdfParams& params,
                            std::span<const SecretEntry> entries, std::span<const OperatorKey> operator_keys,
                            std::uint64_t revision);
Result<Domain> encrypt_domain(const Key32& key, const KdfParams& params, std::string_view section,
                              std::uint64_t entry_count, std::uint64_t revision,
                              std::span<const std::uint8_t> plaintext);
Result<DecryptedDomain> decrypt_domain(const Key32& key, std::uint64_t revision, std::uint32_t format,
                                       const Domain& domain, std::string_view section);
Result<SecretsPayload> open_secrets(const Key32& secrets_key, const VaultFileV2& file);
Status check_secrets_domain(const Domain& domain);
Result<std::uint32_t> check_secrets_aad(std::uint64_t revision, std::span<const std::uint8_t> aad);

// Every structural and consistency rule that needs no key.
Status validate_vault_file(const VaultFileV2& file);

// The text of InvalidFormat for a format number other than 2.
std::string unsupported_format_text(std::uint64_t format);

}  // namespace zuna
