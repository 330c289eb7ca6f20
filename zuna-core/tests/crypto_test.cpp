/*
 * Tests the crypto backend directly: a failed AES-GCM decryption must leave nothing in the output
 * buffer, and PBKDF2 must agree with OpenSSL over random inputs, a comparison that is built only
 * where the platform is not Windows.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "zuna/crypto.hpp"

#ifndef _WIN32
#include <openssl/evp.h>
#endif

namespace zuna {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CryptoBackend, RefusedTagLeavesNoPlaintext) {
  const Bytes key(32, 1);
  const Bytes nonce(12, 2);
  const Bytes plaintext(40, 3);
  Bytes sealed;
  ASSERT_TRUE(crypto::aes256gcm_encrypt(std::span<const std::uint8_t, 32>(key.data(), 32),
                                        std::span<const std::uint8_t, 12>(nonce.data(), 12), {}, plaintext, sealed));
  ASSERT_EQ(sealed.size(), plaintext.size() + crypto::kTagSize);
  sealed[3] ^= 1;
  SecretBytes out;
  // Filled beforehand, so that an empty buffer afterwards shows the refusal emptied it and did not
  // merely leave it untouched.
  out.append(plaintext);
  EXPECT_FALSE(crypto::aes256gcm_decrypt(std::span<const std::uint8_t, 32>(key.data(), 32),
                                         std::span<const std::uint8_t, 12>(nonce.data(), 12), {}, sealed, out));
  EXPECT_TRUE(out.empty());
}

#ifndef _WIN32
// Our PBKDF2 keeps its own HMAC states; OpenSSL's generic one is the reference.
TEST(CryptoBackend, Pbkdf2MatchesOpenSslOnRandomInputs) {
  // The fixed seed gives the same inputs in each run, so a failing size can be repeated.
  std::mt19937 rng(20240611);
  auto random_bytes = [&](std::size_t size) {
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
  };
  // The sizes cross 64 bytes, the SHA-256 block, above which HMAC hashes the password before using
  // it.
  for (std::size_t size = 0; size <= 200; ++size) {
    SCOPED_TRACE(size);
    const Bytes password = random_bytes(size);
    const Bytes salt = random_bytes(rng() % 80);
    // Sizes 0, 50, 100, 150 and 200 get 2000 to 2999 rounds, the rest 1 to 40, which keeps the
    // loop short.
    const std::uint32_t iterations = size % 50 == 0 ? 2000 + rng() % 1000 : 1 + rng() % 40;
    std::uint8_t ours[32];
    std::uint8_t reference[32];
    crypto::pbkdf2_sha256(password, salt, iterations, ours);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                                salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations),
                                EVP_sha256(), 32, reference),
              1);
    EXPECT_EQ(Bytes(ours, ours + 32), Bytes(reference, reference + 32)) << "iterations " << iterations;
  }
}
#endif

}  // namespace
}  // namespace zuna
