/*
 * Derives keys from passwords, encrypts and decrypts with AES-256-GCM, and wraps a section key
 * into a share for one operator. A share stores the derivation parameters, the nonce and the
 * associated data it was sealed with; unwrap_share checks them, derives the wrapping key again and
 * decrypts. The associated data is compared byte by byte, so changing the share label or the order
 * or width of its fields makes existing shares unreadable. Derivations are counted per thread, and
 * work done on a helper thread can be added to the count.
 */
#include "zuna/keys.hpp"

#include <algorithm>
#include <cstring>

#include "derivation_count.hpp"
#include "zuna/crypto.hpp"
#include "zuna/random.hpp"

namespace zuna {
namespace {

constexpr std::string_view kAlgorithm = "PBKDF2-HMAC-SHA256";
constexpr std::string_view kHash = "SHA256";
constexpr std::size_t kSaltSize = 16;
// GCM ciphertext is as long as its plaintext, so a wrapped key is exactly a key plus a tag.
constexpr std::size_t kWrappedSize = crypto::kKeySize + crypto::kTagSize;
constexpr std::size_t kMaxOperatorName = 256;
constexpr std::size_t kRevisionSize = 8;
// GCM's bound for one nonce: 2^32 - 2 counter blocks of 16 bytes.
constexpr std::uint64_t kMaxGcmPlaintext = (std::uint64_t{1} << 36) - 32;

// Different labels keep the associated data of one purpose from matching that of the other.
constexpr std::string_view kDomainLabel = "zarvel/v2/domain";
constexpr std::string_view kShareLabel = "zarvel/v2/share";

thread_local std::uint64_t thread_derivations = 0;

void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
  // An empty view may have a null data pointer, which memcpy must not be given.
  if (text.empty()) return;
  const std::size_t at = out.size();
  out.resize(at + text.size());
  std::memcpy(out.data() + at, text.data(), text.size());
}

// Appends the low bytes of value, most significant first: 258 in 4 bytes is 00 00 01 02. Higher
// bytes that do not fit are dropped.
void put_be(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

VaultError encryption_refused() { return VaultError::crypto("AES-GCM şifreleme başarısız"); }

}  // namespace

// Each call draws a fresh salt. The iteration count is not checked until the parameters are used.
KdfParams new_kdf_params(std::uint32_t iterations) {
  KdfParams params{std::string(kAlgorithm), std::string(kHash), iterations, std::vector<std::uint8_t>(kSaltSize)};
  random_bytes(params.salt);
  return params;
}

// Accepts only the one algorithm, hash and salt size that new_kdf_params produces. The iteration
// bounds, both inclusive, also cap how much work stored parameters can demand.
Status check_kdf_params(const KdfParams& params) {
  if (params.algorithm != kAlgorithm || params.hash != kHash || params.salt.size() != kSaltSize ||
      params.iterations < kMinIterations || params.iterations > kMaxIterations) {
    return std::unexpected(VaultError::tampered());
  }
  return {};
}

Result<Key32> pbkdf2_hmac_sha256(std::span<const std::uint8_t> password, const KdfParams& params) {
  ZUNA_CHECK(check_kdf_params(params));
  // Counted after the check, so refused parameters do not count as a derivation.
  ++thread_derivations;
  Key32 key;
  crypto::pbkdf2_sha256(password, params.salt, params.iterations, key.span());
  return key;
}

std::uint64_t derivations_on_this_thread() noexcept { return thread_derivations; }

void detail::add_derivations_on_this_thread(std::uint64_t count) noexcept { thread_derivations += count; }

Result<std::vector<std::uint8_t>> aes_gcm_encrypt(const Key32& key, std::span<const std::uint8_t> nonce,
                                                  std::span<const std::uint8_t> aad,
                                                  std::span<const std::uint8_t> plaintext) {
  // The nonce length has to be settled before first<kNonceSize>() below, which requires that many
  // bytes.
  if (nonce.size() != crypto::kNonceSize || plaintext.size() > kMaxGcmPlaintext) {
    return std::unexpected(encryption_refused());
  }
  std::vector<std::uint8_t> out;
  if (!crypto::aes256gcm_encrypt(key.span(), nonce.first<crypto::kNonceSize>(), aad, plaintext, out)) {
    return std::unexpected(encryption_refused());
  }
  return out;
}

Result<SecretBytes> aes_gcm_decrypt(const Key32& key, std::span<const std::uint8_t> nonce,
                                    std::span<const std::uint8_t> aad,
                                    std::span<const std::uint8_t> ciphertext_and_tag) {
  if (nonce.size() != crypto::kNonceSize) return std::unexpected(VaultError::tampered());
  SecretBytes plaintext;
  if (!crypto::aes256gcm_decrypt(key.span(), nonce.first<crypto::kNonceSize>(), aad, ciphertext_and_tag,
                                 plaintext)) {
    // GCM cannot tell a wrong key from altered data, so both are reported as a wrong password;
    // callers check the shape beforehand where they need to say tampered.
    return std::unexpected(VaultError::wrong_password());
  }
  return plaintext;
}

Key32 random_key_32() {
  Key32 key;
  random_bytes(key.span());
  return key;
}

std::vector<std::uint8_t> random_nonce_12() {
  std::vector<std::uint8_t> nonce(crypto::kNonceSize);
  random_bytes(nonce);
  return nonce;
}

// Lays out label, version, revision, section length, section and entry count. The length prefix
// fixes where the section ends; for "meta" the result is 16 + 4 + 8 + 4 + 4 + 4 = 40 bytes.
std::vector<std::uint8_t> domain_aad(std::uint32_t version, std::uint64_t revision, std::string_view section,
                                     std::uint32_t entry_count) {
  std::vector<std::uint8_t> out;
  out.reserve(kDomainLabel.size() + 4 + 8 + 4 + section.size() + 4);
  put_text(out, kDomainLabel);
  put_be(out, version, 4);
  put_be(out, revision, 8);
  put_be(out, section.size(), 4);
  put_text(out, section);
  put_be(out, entry_count, 4);
  return out;
}

// Everything in a share's associated data except the revision, so check_share can compare it
// without knowing the revision.
std::vector<std::uint8_t> share_aad_prefix(std::uint32_t version, std::string_view operator_name) {
  std::vector<std::uint8_t> out;
  out.reserve(kShareLabel.size() + 4 + 4 + operator_name.size() + kRevisionSize);
  put_text(out, kShareLabel);
  put_be(out, version, 4);
  put_be(out, operator_name.size(), 4);
  put_text(out, operator_name);
  return out;
}

std::vector<std::uint8_t> share_aad(std::uint32_t version, std::string_view operator_name,
                                    std::uint64_t revision) {
  std::vector<std::uint8_t> out = share_aad_prefix(version, operator_name);
  // The revision must stay last, because share_revision reads it from the end.
  put_be(out, revision, kRevisionSize);
  return out;
}

// kek must have been derived with the given params: they are stored in the share, and unwrap_share
// derives from them again.
Result<KeyShare> wrap_key_share(const Key32& section_key, const Key32& kek, std::string_view operator_name,
                                Role role, const KdfParams& params, std::uint64_t revision,
                                std::int64_t created_at) {
  KeyShare share;
  share.nonce = random_nonce_12();
  share.aad = share_aad(kFormatVersion, operator_name, revision);
  ZUNA_TRY(share.wrapped, aes_gcm_encrypt(kek, share.nonce, share.aad, section_key.span()));
  share.operator_name = SecretString(operator_name);
  share.kdf = params;
  share.role = role;
  share.created_at = created_at;
  return share;
}

// Runs before the costly derivation. The revision at the end of the associated data is not
// compared, only its room is; share_revision extracts it.
Status check_share(const KeyShare& share, std::uint32_t version) {
  const std::size_t name_size = share.operator_name.size();
  if (name_size < 1 || name_size > kMaxOperatorName) return std::unexpected(VaultError::tampered());
  if (share.nonce.size() != crypto::kNonceSize || share.wrapped.size() != kWrappedSize) {
    return std::unexpected(VaultError::tampered());
  }
  ZUNA_CHECK(check_kdf_params(share.kdf));
  const std::vector<std::uint8_t> prefix = share_aad_prefix(version, share.operator_name.view());
  // The size test comes first, so std::equal cannot read past the end of a short aad.
  if (share.aad.size() != prefix.size() + kRevisionSize ||
      !std::equal(prefix.begin(), prefix.end(), share.aad.begin())) {
    return std::unexpected(VaultError::tampered());
  }
  return {};
}

Result<Key32> unwrap_share(std::span<const std::uint8_t> password, const KeyShare& share,
                           std::uint32_t version) {
  ZUNA_CHECK(check_share(share, version));
  auto kek = pbkdf2_hmac_sha256(password, share.kdf);
  if (!kek) return std::unexpected(std::move(kek).error());
  auto opened = aes_gcm_decrypt(*kek, share.nonce, share.aad, share.wrapped);
  // Wiped before the result is looked at, so the failure path clears the key too.
  kek->wipe();
  if (!opened) return std::unexpected(std::move(opened).error());
  SecretBytes plaintext = std::move(*opened);
  // The fixed-size span below requires exactly this many bytes.
  if (plaintext.size() != crypto::kKeySize) return std::unexpected(VaultError::tampered());
  Key32 section_key(std::span<const std::uint8_t, crypto::kKeySize>(plaintext.data(), crypto::kKeySize));
  plaintext.release();
  return section_key;
}

// Reads the last 8 bytes as a big-endian number, so an ending of 01 02 after zeros gives 258. A
// shorter aad gives 0, which looks the same as a stored revision of 0.
std::uint64_t share_revision(const KeyShare& share) noexcept {
  if (share.aad.size() < kRevisionSize) return 0;
  std::uint64_t revision = 0;
  for (auto it = share.aad.end() - kRevisionSize; it != share.aad.end(); ++it) revision = (revision << 8) | *it;
  return revision;
}

std::string sha256_hex(std::span<const std::uint8_t> data) {
  std::uint8_t digest[crypto::kDigestSize];
  crypto::sha256(data, digest);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * crypto::kDigestSize);
  for (std::uint8_t byte : digest) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0f]);
  }
  return out;
}

}  // namespace zuna
