// OpenSSL 3 backend of the crypto interface.
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "zuna/crypto.hpp"

namespace zuna::crypto {
namespace {

// Lets unique_ptr free the context on each early return; the free call also clears the key
// material held inside.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// The EVP update calls take lengths as int, so sizes are tested with this before they are cast.
bool fits_int(std::size_t n) { return n <= static_cast<std::size_t>(std::numeric_limits<int>::max()); }

constexpr std::size_t kSha256Block = 64;

// SHA-256 defines its words as big-endian, whatever the machine uses: the bytes 01 02 03 04 become
// 0x01020304. Reads exactly 32 bytes.
void load_be_words(const std::uint8_t* bytes, SHA_LONG* words) noexcept {
  for (std::size_t i = 0; i < 8; ++i, bytes += 4) {
    words[i] = (static_cast<SHA_LONG>(bytes[0]) << 24) | (static_cast<SHA_LONG>(bytes[1]) << 16) |
               (static_cast<SHA_LONG>(bytes[2]) << 8) | bytes[3];
  }
}

// The inverse of load_be_words; writes exactly 32 bytes.
void store_be_words(const SHA_LONG* words, std::uint8_t* bytes) noexcept {
  for (std::size_t i = 0; i < 8; ++i, bytes += 4) {
    bytes[0] = static_cast<std::uint8_t>(words[i] >> 24);
    bytes[1] = static_cast<std::uint8_t>(words[i] >> 16);
    bytes[2] = static_cast<std::uint8_t>(words[i] >> 8);
    bytes[3] = static_cast<std::uint8_t>(words[i]);
  }
}

}  // namespace

// The low-level SHA-256 calls are deprecated in OpenSSL 3 but remain its only
// way to run the bare block function.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                   std::uint32_t iterations, std::span<std::uint8_t, kKeySize> out) noexcept {
  // PKCS5_PBKDF2_HMAC spends most of its time in the generic HMAC and digest
  // layers. Here the keyed inner and outer states are computed once, and each
  // iteration is exactly two runs of OpenSSL's SHA-256 block function over
  // blocks whose padding and length never change.
  std::uint8_t key_block[kSha256Block] = {};
  // HMAC's key rule: a key longer than one block is replaced by its digest, a shorter one is
  // padded with the zeros already in key_block. A 70-byte password becomes 32 digest bytes and 32
  // zeros, while a 64-byte one is used as it is.
  if (password.size() > kSha256Block) {
    sha256(password, std::span<std::uint8_t, kDigestSize>(key_block, kDigestSize));
  } else if (!password.empty()) {
    std::memcpy(key_block, password.data(), password.size());
  }
  std::uint8_t pad[kSha256Block];
  SHA256_CTX inner;
  SHA256_CTX outer;
  // 0x36 and 0x5c are HMAC's inner and outer pad bytes. Each padded key fills one whole block, so
  // after the update the context's chaining state already covers it.
  for (std::size_t i = 0; i < kSha256Block; ++i) pad[i] = key_block[i] ^ 0x36;
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, kSha256Block);
  for (std::size_t i = 0; i < kSha256Block; ++i) pad[i] = key_block[i] ^ 0x5c;
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, kSha256Block);
  secure_wipe(key_block, sizeof key_block);
  secure_wipe(pad, sizeof pad);

  // U1 = HMAC(password, salt || INT(1)).
  std::uint8_t u[kDigestSize];
  // Copying the context resumes the hash just after the key block, so the key is not hashed again.
  SHA256_CTX work = inner;
  // PBKDF2 numbers its output blocks from 1 as a big-endian integer. The key is one digest long,
  // so block 1 is the only one needed.
  static constexpr std::uint8_t kBlockIndex[4] = {0, 0, 0, 1};
  if (!salt.empty()) SHA256_Update(&work, salt.data(), salt.size());
  SHA256_Update(&work, kBlockIndex, sizeof kBlockIndex);
  SHA256_Final(u, &work);
  work = outer;
  SHA256_Update(&work, u, kDigestSize);
  SHA256_Final(u, &work);

  // Collects the XOR of all the U values, starting with U1, and becomes the key at the end.
  SHA_LONG t[8];
  load_be_words(u, t);

  // Every later message is one 32-byte digest after the 64-byte key block:
  // a single block holding the digest, 0x80, zeros and the bit length 768.
  std::uint8_t block[kSha256Block] = {};
  block[kDigestSize] = 0x80;
  // The length takes the last 8 bytes in big-endian order. (64 + 32) * 8 = 768 = 0x0300, so the
  // 0x03 belongs in byte 62 and byte 63 stays zero.
  block[kSha256Block - 2] = 0x03;
  std::memcpy(block, u, kDigestSize);
  // Starts at 1 because U1 is already done; a count of 0 therefore gives the same key as a count
  // of 1.
  for (std::uint32_t i = 1; i < iterations; ++i) {
    // Only the chaining words need resetting, since SHA256_Transform uses neither the byte counter
    // nor the buffer of the context.
    std::memcpy(work.h, inner.h, sizeof work.h);
    SHA256_Transform(&work, block);
    // Overwrites just the first 32 bytes, so the padding and length behind them stay valid for the
    // outer run.
    store_be_words(work.h, block);
    std::memcpy(work.h, outer.h, sizeof work.h);
    SHA256_Transform(&work, block);
    // The block now holds this round's U, which is the message of the next round.
    store_be_words(work.h, block);
    for (std::size_t w = 0; w < 8; ++w) t[w] ^= work.h[w];
  }
  store_be_words(t, out.data());

  // The saved inner and outer states are enough to compute HMACs under the password, so they are
  // wiped along with the digests.
  secure_wipe(u, sizeof u);
  secure_wipe(t, sizeof t);
  secure_wipe(block, sizeof block);
  secure_wipe(&work, sizeof work);
  secure_wipe(&inner, sizeof inner);
  secure_wipe(&outer, sizeof outer);
}
#pragma GCC diagnostic pop

// Produces the ciphertext followed by the tag. The early failures return before `out` is resized
// and the later ones clear it, so false means an empty `out`.
bool aes256gcm_encrypt(std::span<const std::uint8_t, kKeySize> key,
                       std::span<const std::uint8_t, kNonceSize> nonce, std::span<const std::uint8_t> aad,
                       std::span<const std::uint8_t> plaintext, std::vector<std::uint8_t>& out) {
  out.clear();
  // The last test leaves room for the tag, so that ciphertext and tag together still fit the int
  // limit aes256gcm_decrypt applies to its input.
  if (!fits_int(aad.size()) || !fits_int(plaintext.size()) ||
      plaintext.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kTagSize) {
    return false;
  }
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  int len = 0;
  // Two steps, because the nonce length has to be set after the cipher is chosen and before the
  // nonce itself is given.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) {
    return false;
  }
  // A null output buffer marks the input as associated data, which the tag covers but which adds
  // nothing to the output. It has to go in before the text.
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
  // The tag exists only after the final call. GCM is a stream mode, so that call adds no bytes and
  // the tag goes directly behind the ciphertext.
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
  // Holds text that is not yet authenticated; it reaches `out` only after the final call has
  // accepted the tag.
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
  // The expected tag must be set before the final call, which does the comparison and fails on a
  // mismatch.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) != 1) {
    return false;  // `plain` is wiped on release
  }
  out = std::move(plain);
  return true;
}

// One call covers any length, because EVP_Digest takes a size_t count.
void sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kDigestSize> out) noexcept {
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha256(), nullptr) != 1) std::abort();
}

// RAND_bytes takes an int count, so a large request is split into pieces of at most 1 MiB. A
// failure partway leaves the earlier pieces filled, and the buffer must then be discarded.
bool try_os_random_bytes(std::span<std::uint8_t> out) noexcept {
  while (!out.empty()) {
    const std::size_t chunk = out.size() > (1u << 20) ? (1u << 20) : out.size();
    if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) return false;
    out = out.subspan(chunk);
  }
  return true;
}

// Ends the process on failure, as it has no result through which a caller could learn that the
// bytes are not random.
void os_random_bytes(std::span<std::uint8_t> out) noexcept {
  if (!try_os_random_bytes(out)) std::abort();
}

}  // namespace zuna::crypto
