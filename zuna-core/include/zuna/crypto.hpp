#pragma once
// The crypto backend: the few primitives the vault needs, with no library type
// in sight. OpenSSL 3 serves them on Linux, CNG (BCrypt) on Windows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zuna/secret.hpp"

namespace zuna::crypto {

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kDigestSize = 32;

// One 32-byte block of PBKDF2-HMAC-SHA256 (RFC 8018). The caller checks the
// parameters; iterations must be at least 1.
void pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                   std::uint32_t iterations, std::span<std::uint8_t, kKeySize> out) noexcept;

// AES-256-GCM with a 12-byte nonce. `out` receives the ciphertext followed by
// the 16-byte tag. False when the backend refuses (input too long).
bool aes256gcm_encrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> plaintext, std::vector<std::uint8_t>& out);

// Opens ciphertext-with-tag into `out`. False when the input is shorter than
// the tag or the tag does not verify; `out` is then empty.
bool aes256gcm_decrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> ciphertext_and_tag, SecretBytes& out);

void sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kDigestSize> out) noexcept;

// Bytes from the operating system's secure generator. A generator that fails
// ends the process: no key or nonce is ever made from anything weaker.
void os_random_bytes(std::span<std::uint8_t> out) noexcept;
// The same bytes for a caller that can do without them: false when the
// generator failed.
bool try_os_random_bytes(std::span<std::uint8_t> out) noexcept;

}  // namespace zuna::crypto
