// Windows CNG (BCrypt) backend of the crypto interface.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "zuna/crypto.hpp"

namespace zuna::crypto {
namespace {

// CNG takes lengths as ULONG. Sizes are compared with this before the cast, which would otherwise
// silently cut a larger one.
constexpr std::size_t kMaxUlong = std::numeric_limits<ULONG>::max();

// The algorithm providers, opened once per process. Without them there is no
// crypto at all, so a failure to open one ends the process.
struct Providers {
  // Opened with the HMAC flag, which the PBKDF2 call needs; sha256 below is a second handle to the
  // same algorithm for plain hashing.
  BCRYPT_ALG_HANDLE hmac_sha256 = nullptr;
  BCRYPT_ALG_HANDLE aes_gcm = nullptr;
  BCRYPT_ALG_HANDLE sha256 = nullptr;

  Providers() {
    // The chain stops at the first failure. The chaining mode comes last because it is set on the
    // open AES provider, from which each key generated later takes GCM.
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&hmac_sha256, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                    BCRYPT_ALG_HANDLE_HMAC_FLAG)) ||
        !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&sha256, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
        !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&aes_gcm, BCRYPT_AES_ALGORITHM, nullptr, 0)) ||
        !BCRYPT_SUCCESS(BCryptSetProperty(aes_gcm, BCRYPT_CHAINING_MODE,
                                          reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_GCM)),
                                          sizeof(BCRYPT_CHAIN_MODE_GCM), 0))) {
      std::abort();
    }
  }
};

// The local static is built by the first caller, even when threads race for it. The handles are
// not closed and last as long as the process.
const Providers& providers() {
  static const Providers instance;
  return instance;
}

// CNG takes its inputs through non-const pointers but does not write them.
PUCHAR input(const std::uint8_t* data) { return const_cast<PUCHAR>(data); }

// A null output buffer turns BCryptEncrypt and BCryptDecrypt into a size
// query that neither makes nor checks the tag, so empty texts get a pointer
// to this instead.
std::uint8_t empty_buffer[1];
PUCHAR buffer_of(std::span<const std::uint8_t> data) { return data.empty() ? empty_buffer : input(data.data()); }
PUCHAR buffer_of(std::span<std::uint8_t> data) { return data.empty() ? empty_buffer : data.data(); }

// One AES-256-GCM key object, destroyed with the handle.
class GcmKey {
 public:
  // A constructor has no return value, so a failure shows as a null handle; callers test get()
  // before using the key.
  explicit GcmKey(std::span<const std::uint8_t, kKeySize> key) {
    if (!BCRYPT_SUCCESS(BCryptGenerateSymmetricKey(providers().aes_gcm, &handle_, nullptr, 0,
                                                   input(key.data()), static_cast<ULONG>(key.size()), 0))) {
      handle_ = nullptr;
    }
  }
  // A copy would hold the same handle and destroy it a second time.
  GcmKey(const GcmKey&) = delete;
  GcmKey& operator=(const GcmKey&) = delete;
  ~GcmKey() {
    if (handle_) BCryptDestroyKey(handle_);
  }
  BCRYPT_KEY_HANDLE get() const noexcept { return handle_; }

 private:
  BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// The structure only points at the nonce, the associated data and the tag, so all three must
// outlive the BCrypt call it is passed to. Encryption writes the tag through pbTag, decryption
// reads the expected one from it. The fields left at zero mean a single, unchained call.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO gcm_info(std::span<const std::uint8_t, kNonceSize> nonce,
                                               std::span<const std::uint8_t> aad, std::uint8_t* tag) {
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info{};
  info.cbSize = sizeof(info);
  info.dwInfoVersion = BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO_VERSION;
  info.pbNonce = input(nonce.data());
  info.cbNonce = static_cast<ULONG>(nonce.size());
  info.pbAuthData = aad.empty() ? nullptr : input(aad.data());
  info.cbAuthData = static_cast<ULONG>(aad.size());
  info.pbTag = tag;
  info.cbTag = static_cast<ULONG>(kTagSize);
  return info;
}

}  // namespace

// There is no result to report a failure through, so any failure ends the process rather than
// letting the caller go on with a key that was not derived.
void pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                   std::uint32_t iterations, std::span<std::uint8_t, kKeySize> out) noexcept {
  // Windows refuses an empty HMAC key. HMAC pads every key shorter than its
  // 64-byte block with zeros, so 64 zero bytes are the same key.
  static constexpr std::uint8_t kEmptyKey[64] = {};
  if (password.empty()) password = kEmptyKey;
  if (password.size() > kMaxUlong || salt.size() > kMaxUlong) std::abort();
  if (!BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(providers().hmac_sha256, input(password.data()),
                                            static_cast<ULONG>(password.size()),
                                            salt.empty() ? nullptr : input(salt.data()),
                                            static_cast<ULONG>(salt.size()), iterations, out.data(),
                                            static_cast<ULONG>(out.size()), 0))) {
    std::abort();
  }
}

// Leaves the ciphertext in `out` with the tag right behind it: 100 bytes of plaintext give 100 +
// kTagSize bytes. When it returns false, `out` is empty. GCM requires that a nonce is not used
// twice under one key, and that is up to the caller.
bool aes256gcm_encrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> plaintext, std::vector<std::uint8_t>& out) {
  out.clear();
  if (aad.size() > kMaxUlong || plaintext.size() > kMaxUlong) return false;
  GcmKey gcm(key);
  if (!gcm.get()) return false;
  // Must come before gcm_info, which takes a pointer into `out`; resizing later could move the
  // buffer and leave pbTag dangling.
  out.resize(plaintext.size() + kTagSize);
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = gcm_info(nonce, aad, out.data() + plaintext.size());
  ULONG written = 0;
  // No IV buffer is passed, since the nonce travels in `info`. The count is compared too, so a
  // short write is treated as a failure.
  if (!BCRYPT_SUCCESS(BCryptEncrypt(gcm.get(), buffer_of(plaintext), static_cast<ULONG>(plaintext.size()), &info,
                                    nullptr, 0, buffer_of(std::span(out).first(plaintext.size())),
                                    static_cast<ULONG>(plaintext.size()), &written, 0)) ||
      written != plaintext.size()) {
    out.clear();
    return false;
  }
  return true;
}

// Works in a local buffer and fills `out` only once the tag has been verified. An empty plaintext
// also leaves `out` empty, so callers must go by the return value and not by the size.
bool aes256gcm_decrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> ciphertext_and_tag, SecretBytes& out) {
  out.clear();
  // The lower bound also protects the subtraction below, which would wrap around for input shorter
  // than a tag.
  if (ciphertext_and_tag.size() < kTagSize || aad.size() > kMaxUlong || ciphertext_and_tag.size() > kMaxUlong) {
    return false;
  }
  const std::size_t body = ciphertext_and_tag.size() - kTagSize;
  GcmKey gcm(key);
  if (!gcm.get()) return false;
  std::uint8_t tag[kTagSize];
  // pbTag is a non-const pointer, so the call gets a local copy of the tag instead of the caller's
  // read-only bytes.
  std::memcpy(tag, ciphertext_and_tag.data() + body, kTagSize);
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = gcm_info(nonce, aad, tag);
  SecretBytes plain;
  plain.resize(body);
  ULONG written = 0;
  if (!BCRYPT_SUCCESS(BCryptDecrypt(gcm.get(), buffer_of(ciphertext_and_tag.first(body)), static_cast<ULONG>(body),
                                    &info, nullptr, 0, buffer_of(plain.span()), static_cast<ULONG>(body), &written,
                                    0)) ||
      written != body) {
    return false;  // `plain` is wiped on release
  }
  out = std::move(plain);
  return true;
}

// Input that fits a ULONG takes the one-shot call; longer input goes through a hash object in
// pieces. Both give the same digest, and any failure ends the process.
void sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kDigestSize> out) noexcept {
  if (data.size() <= kMaxUlong) {
    if (!BCRYPT_SUCCESS(BCryptHash(providers().sha256, nullptr, 0, data.empty() ? nullptr : input(data.data()),
                                   static_cast<ULONG>(data.size()), out.data(), static_cast<ULONG>(out.size())))) {
      std::abort();
    }
    return;
  }
  // More than one call of BCryptHashData can take.
  BCRYPT_HASH_HANDLE hash = nullptr;
  // With a null buffer of size 0, CNG allocates the hash object's memory itself, and
  // BCryptDestroyHash releases it.
  if (!BCRYPT_SUCCESS(BCryptCreateHash(providers().sha256, &hash, nullptr, 0, nullptr, 0, 0))) std::abort();
  while (!data.empty()) {
    const std::size_t chunk = data.size() > kMaxUlong ? kMaxUlong : data.size();
    if (!BCRYPT_SUCCESS(BCryptHashData(hash, input(data.data()), static_cast<ULONG>(chunk), 0))) std::abort();
    data = data.subspan(chunk);
  }
  if (!BCRYPT_SUCCESS(BCryptFinishHash(hash, out.data(), static_cast<ULONG>(out.size()), 0))) std::abort();
  BCryptDestroyHash(hash);
}

// Asks for at most 1 MiB at a time, which keeps the cast to ULONG exact: 2.5 MiB takes three
// calls. After a false return the front of `out` may already be filled, so none of it should be
// used. An empty span succeeds without a call.
bool try_os_random_bytes(std::span<std::uint8_t> out) noexcept {
  while (!out.empty()) {
    const std::size_t chunk = out.size() > (1u << 20) ? (1u << 20) : out.size();
    // The system-preferred flag requires the algorithm handle to be null.
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(chunk),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    out = out.subspan(chunk);
  }
  return true;
}

// For callers that cannot go on without randomness: the process ends rather than continue with a
// buffer that was not filled.
void os_random_bytes(std::span<std::uint8_t> out) noexcept {
  if (!try_os_random_bytes(out)) std::abort();
}

}  // namespace zuna::crypto
