/*
 * Exercises the secret buffers through the process-wide counters of live buffers and wiped bytes,
 * and compares the message text of VaultError values with exact strings. The counters are
 * cumulative, so the first test takes a reading, works inside an inner scope and compares again
 * once the scope has released its buffers. The resize test needs no counters, because it looks at
 * the bytes themselves.
 */
#include <gtest/gtest.h>

#include "zuna/error.hpp"
#include "zuna/secret.hpp"

namespace zuna {
namespace {

TEST(SecretBuffer, WipesEveryAllocationItReleases) {
  const auto live_before = secret_stats().live_buffers.load();
  const auto wiped_before = secret_stats().wiped_bytes.load();
  std::uint64_t allocated = 0;
  {
    SecretString s("parola");
    allocated += s.capacity();
    // Growth moves the text into a larger buffer and wipes the old one.
    const auto old_capacity = s.capacity();
    for (int i = 0; i < 100; ++i) s.push_back('x');
    EXPECT_GT(s.capacity(), old_capacity);
    EXPECT_EQ(s.view().substr(0, 6), "parola");
    SecretString moved(std::move(s));
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.data(), nullptr);
    SecretString copy = moved;
    EXPECT_EQ(copy, moved);
    // The move left s without an allocation, so only moved and copy count here.
    EXPECT_EQ(secret_stats().live_buffers.load(), live_before + 2);
  }
  EXPECT_EQ(secret_stats().live_buffers.load(), live_before);
  // The first capacity was wiped on growth. The two final buffers hold at least 106 bytes each (6
  // + 100), which alone exceeds the extra 100.
  EXPECT_GT(secret_stats().wiped_bytes.load() - wiped_before, allocated + 100);
}

TEST(SecretBuffer, ResizeZeroesNewBytesAndShrinkWipesTail) {
  SecretBytes b;
  b.resize(4);
  for (auto v : b) EXPECT_EQ(v, 0);
  b[0] = 7;
  b[3] = 9;
  b.resize(1);
  EXPECT_EQ(b.size(), 1u);
  // Index 3 is past the size of 1, so data() is used. Shrinking must keep the allocation for this
  // read to be valid.
  EXPECT_EQ(b.data()[3], 0);  // still inside our own allocation
  b.resize(4);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(b[3], 0);
}

TEST(VaultErrorText, FormatsEachKindWithItsPayload) {
  struct Case {
    VaultError error;
    const char* text;
  };
  const Case cases[] = {
      {VaultError::crypto("AES-GCM şifreleme başarısız"), "şifreleme hatası: AES-GCM şifreleme başarısız"},
      {VaultError::invalid_format("id boş olamaz"), "geçersiz biçim: id boş olamaz"},
      {VaultError::tampered(), "zuna dosyası bozulmuş veya değiştirilmiş"},
      {VaultError::wrong_password(), "ana şifre hatalı"},
      {VaultError::locked(), "zuna kilitli"},
      {VaultError::limit_exceeded("entries", 1000, 1001), "entries sınırı aşıldı: limit 1000, bulunan 1001"},
      {VaultError::limit_exceeded("input", 5242880, 18446744073709551615ull),
       "input sınırı aşıldı: limit 5242880, bulunan 18446744073709551615"},
      {VaultError::storage("disk dolu (os error 28)"), "depolama hatası: disk dolu (os error 28)"},
      {VaultError::already_exists(), "kayıt zaten var"},
      {VaultError::not_found(), "kayıt bulunamadı"},
      {VaultError::conflict("revision taşması"), "çakışma: revision taşması"},
      {VaultError::forbidden(), "bu işlem için yetkin yok"},
      {VaultError::operator_not_found(), "operatör bulunamadı"},
  };
  // The largest 64-bit count must print unsigned, not as -1.
  for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

}  // namespace
}  // namespace zuna
