// OpenSSL 3 backend of the crypto interface.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "zuna/crypto.hpp"

namespace zuna::crypto {
namespace {

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

bool fits_int(std::size_t n) { return n <= static_cast<std::size_t>(std::numeric_limits<int>::max()); }

}  // namespace

void pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                   std::uint32_t iterations, std::span<std::uint8_t, kKeySize> out) noexcept {
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                        salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations),
                        EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1) {
    std::abort();
  }
}

bool aes256gcm_encrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> plaintext, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!fits_int(aad.size()) || !fits_int(plaintext.size()) ||
      plaintext.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kTagSize) {
    return false;
  }
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  int len = 0;
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) {
    return false;
  }
  if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1) {
    return false;
  }
  out.resize(plaintext.size() + kTagSize);
  int written = 0;
  if (!plaintext.empty() &&
      EVP_EncryptUpdate(ctx.get(), out.data(), &written, plaintext.data(), static_cast<int>(plaintext.size())) != 1) {
    out.clear();
    return false;
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          out.data() + plaintext.size()) != 1) {
    out.clear();
    return false;
  }
  return true;
}

bool aes256gcm_decrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> ciphertext_and_tag, SecretBytes& out) {
  out.clear();
  if (ciphertext_and_tag.size() < kTagSize || !fits_int(aad.size()) || !fits_int(ciphertext_and_tag.size())) {
    return false;
  }
  const std::size_t body = ciphertext_and_tag.size() - kTagSize;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  int len = 0;
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) {
    return false;
  }
  if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1) {
    return false;
  }
  SecretBytes plain;
  plain.resize(body);
  int written = 0;
  if (body > 0 &&
      EVP_DecryptUpdate(ctx.get(), plain.data(), &written, ciphertext_and_tag.data(), static_cast<int>(body)) != 1) {
    return false;
  }
  std::uint8_t tag[kTagSize];
  std::memcpy(tag, ciphertext_and_tag.data() + body, kTagSize);
  int tail = 0;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) != 1) {
    return false;  // `plain` is wiped on release
  }
  out = std::move(plain);
  return true;
}

void sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kDigestSize> out) noexcept {
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha256(), nullptr) != 1) std::abort();
}

void os_random_bytes(std::span<std::uint8_t> out) noexcept {
  while (!out.empty()) {
    const std::size_t chunk = out.size() > (1u << 20) ? (1u << 20) : out.size();
    if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) std::abort();
    out = out.subspan(chunk);
  }
}

}  // namespace zuna::crypto
