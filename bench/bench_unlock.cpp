// Unlocking as a "yetkili": two key shares, each one 600000-iteration
// derivation, the second derived beside the first. Goal: the unlock at most
// 1.3 times one derivation. The last line gives the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "best_times.hpp"
#include "zuna/keys.hpp"
#include "zuna/operators.hpp"
#include "zuna/vault.hpp"

namespace {

constexpr const char* kEditorName = "Berk Kaya";
constexpr const char* kEditorPassword = "yetkili-parolası";

struct Discard final : zuna::PersistCallback {
  zuna::Status persist(const zuna::VaultFileV2&) override { return {}; }
};

// The file of a vault with a "yönetici" and a "yetkili", made once.
const zuna::VaultFileV2& team_file() {
  static const zuna::VaultFileV2 file = [] {
    Discard discard;
    auto vault = zuna::create_vault("Ayşe Yılmaz", "yönetici-parolası", {}, {}, discard);
    if (!vault || !zuna::add_operator(*vault, kEditorName, kEditorPassword, zuna::Role::Editor, discard)) {
      std::fprintf(stderr, "no vault to unlock\n");
      std::exit(1);
    }
    return vault->file;
  }();
  return file;
}

void BM_UnlockAsEditor(benchmark::State& state) {
  const zuna::VaultFileV2& file = team_file();
  for (auto _ : state) {
    auto vault = zuna::open_locked_vault(file);
    auto role = vault ? zuna::unlock_vault(*vault, kEditorName, kEditorPassword) : zuna::Result<zuna::Role>();
    if (!vault || !role) {
      state.SkipWithError("unlock failed");
      break;
    }
    benchmark::DoNotOptimize(vault->session);
  }
}
BENCHMARK(BM_UnlockAsEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneDerivation(benchmark::State& state) {
  const zuna::KdfParams params = zuna::new_kdf_params(zuna::kDefaultIterations);
  const std::string_view password(kEditorPassword);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
  for (auto _ : state) {
    auto key = zuna::pbkdf2_hmac_sha256(bytes, params);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_OneDerivation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  BestTimesReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  if (auto ratio = reporter.ratio("BM_UnlockAsEditor", "BM_OneDerivation")) {
    std::printf("unlock as yetkili / one derivation = %.3f (goal <= 1.3)\n", *ratio);
  }
  benchmark::Shutdown();
  return 0;
}
