// The key derivation of an unlock: our PBKDF2 against OpenSSL's generic one
// and against the floor of two SHA-256 block compressions per iteration.
// Goal: ours at most 1.3 times the floor. The last line gives both ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "best_times.hpp"

#include "zuna/crypto.hpp"
#include "zuna/keys.hpp"

#ifndef _WIN32
#include <openssl/evp.h>
#include <openssl/sha.h>
#endif

namespace {

constexpr std::uint32_t kIterations = zuna::kDefaultIterations;
const std::vector<std::uint8_t> kPassword = {'M', 'a', 'l', 'i', ' ', 'm', 0xc3, 0xbc, 'h', 'u', 'r', ' ', '2', '0'};
const std::vector<std::uint8_t> kSalt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_OurPbkdf2(benchmark::State& state) {
  std::uint8_t out[32];
  for (auto _ : state) {
    zuna::crypto::pbkdf2_sha256(kPassword, kSalt, kIterations, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_OurPbkdf2)->Unit(benchmark::kMillisecond);

#ifndef _WIN32
void BM_OpenSslPbkdf2(benchmark::State& state) {
  std::uint8_t out[32];
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(kPassword.data()), static_cast<int>(kPassword.size()),
                      kSalt.data(), static_cast<int>(kSalt.size()), static_cast<int>(kIterations), EVP_sha256(),
                      32, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_OpenSslPbkdf2)->Unit(benchmark::kMillisecond);

// Two compressions per iteration, each feeding the next as in the derivation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void BM_Sha256Blocks(benchmark::State& state) {
  std::uint8_t block[64] = {};
  block[32] = 0x80;
  block[62] = 0x03;
  SHA256_CTX ctx;
  SHA256_Init(&ctx);
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < 2 * kIterations; ++i) SHA256_Transform(&ctx, block);
    benchmark::DoNotOptimize(ctx.h);
  }
}
#pragma GCC diagnostic pop
BENCHMARK(BM_Sha256Blocks)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  BestTimesReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  const auto ours = reporter.ratio("BM_OurPbkdf2", "BM_Sha256Blocks");
  const auto openssl = reporter.ratio("BM_OpenSslPbkdf2", "BM_Sha256Blocks");
  if (ours && openssl) std::printf("ours/floor = %.3f (goal <= 1.3), openssl/floor = %.3f\n", *ours, *openssl);
  benchmark::Shutdown();
  return 0;
}
