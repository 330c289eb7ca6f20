#pragma once
// Key derivation, AES-256-GCM with bound associated data, key shares.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/error.hpp"
#include "zuna/records.hpp"
#include "zuna/secret.hpp"

namespace zuna {

inline constexpr std::uint32_t kFormatVersion = 2;
inline constexpr std::uint32_t kMinIterations = 100000;
inline constexpr std::uint32_t kMaxIterations = 5000000;
inline constexpr std::uint32_t kDefaultIterations = 600000;

struct KdfParams {
  std::string algorithm;  // "PBKDF2-HMAC-SHA256"
  std::string hash;       // "SHA256"
  std::uint32_t iterations = 0;
  std::vector<std::uint8_t> salt;  // 16 bytes
  friend bool operator==(const KdfParams&, const KdfParams&) = default;
};

struct KeyShare {
  SecretString operator_name;  // JSON key "operator"
  KdfParams kdf;
  std::vector<std::uint8_t> nonce;    // 12 bytes
  std::vector<std::uint8_t> aad;      // share_aad
  std::vector<std::uint8_t> wrapped;  // 32-byte key + 16-byte tag
  Role role = Role::Viewer;
  std::int64_t created_at = 0;
  friend bool operator==(const KeyShare&, const KeyShare&) = default;
};

KdfParams new_kdf_params(std::uint32_t iterations);
// Tampered when the parameters break a rule.
Status check_kdf_params(const KdfParams& params);
Result<Key32> pbkdf2_hmac_sha256(std::span<const std::uint8_t> password, const KdfParams& params);
// How many derivations ran on the calling thread: lets tests see that a
// damaged share is refused before it costs one.
std::uint64_t derivations_on_this_thread() noexcept;

Result<std::vector<std::uint8_t>> aes_gcm_encrypt(const Key32& key, std::span<const std::uint8_t> nonce,
                                                  std::span<const std::uint8_t> aad,
                                                  std::span<const std::uint8_t> plaintext);
Result<SecretBytes> aes_gcm_decrypt(const Key32& key, std::span<const std::uint8_t> nonce,
                                    std::span<const std::uint8_t> aad,
                                    std::span<const std::uint8_t> ciphertext_and_tag);

Key32 random_key_32();
std::vector<std::uint8_t> random_nonce_12();

std::vector<std::uint8_t> domain_aad(std::uint32_t version, std::uint64_t revision, std::string_view section,
                                     std::uint32_t entry_count);
std::vector<std::uint8_t> share_aad_prefix(std::uint32_t version, std::string_view operator_name);
std::vector<std::uint8_t> share_aad(std::uint32_t version, std::string_view operator_name,
                                    std::uint64_t revision);

Result<KeyShare> wrap_key_share(const Key32& section_key, const Key32& kek, std::string_view operator_name,
                                Role role, const KdfParams& params, std::uint64_t revision,
                                std::int64_t created_at);
Status check_share(const KeyShare& share, std::uint32_t version);
Result<Key32> unwrap_share(std::span<const std::uint8_t> password, const KeyShare& share,
                           std::uint32_t version);

// The revision in the last 8 bytes of a share's associated data (big-endian);
// only meaningful after check_share passed.
std::uint64_t share_revision(const KeyShare& share) noexcept;

std::string sha256_hex(std::span<const std::uint8_t> data);

}  // namespace zuna
