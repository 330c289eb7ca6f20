// One committed change on a full vault: 1000 entries whose texts and
// passwords all take the 256 bytes allowed. The change copies the session,
// seals both sections and the file is serialized as the store would write it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>

#include "zuna/entries.hpp"
#include "zuna/seal.hpp"
#include "zuna/vault_file.hpp"

namespace {

// Stands in for the file store: it serializes what it is handed.
class SerializingPersist final : public zuna::PersistCallback {
 public:
  zuna::Status persist(const zuna::VaultFileV2& file) override {
    file_bytes = zuna::serialize_vault_file(file).size();
    return {};
  }
  std::size_t file_bytes = 0;
};

// 256 bytes that differ from entry to entry.
zuna::SecretString field(char kind, std::size_t index) {
  std::string text(zuna::kMaxFieldBytes, kind);
  const std::string number = std::to_string(index);
  std::copy(number.begin(), number.end(), text.begin() + 1);
  return zuna::SecretString(text);
}

zuna::PublicEntry full_entry(std::size_t index) {
  return zuna::PublicEntry{field('i', index), field('t', index), field('v', index), field('u', index),
                           field('n', index), 1767225600, 1767225600, 1798761600};
}

zuna::Vault make_full_vault() {
  zuna::VaultMeta meta;
  std::vector<zuna::SecretEntry> secrets;
  for (std::size_t i = 0; i < zuna::kMaxEntries; ++i) {
    meta.public_entries.push_back(full_entry(i));
    secrets.push_back({field('i', i), field('p', i)});
  }
  SerializingPersist persist;
  auto vault = zuna::create_vault("yönetici", "yönetici-parolası", std::move(meta), std::move(secrets), persist);
  if (!vault) std::abort();
  vault->idle_timeout_ms = std::numeric_limits<std::uint64_t>::max();
  return std::move(*vault);
}

void BM_CommittedChangeOnFullVault(benchmark::State& state) {
  static zuna::Vault vault = make_full_vault();
  SerializingPersist persist;
  std::size_t index = 0;
  for (auto _ : state) {
    zuna::PublicEntry changed = full_entry(index % zuna::kMaxEntries);
    changed.note = field('N', index);
    if (!zuna::update_entry(vault, std::move(changed), std::nullopt, persist)) {
      state.SkipWithError("update_entry failed");
      break;
    }
    ++index;
  }
  state.counters["file_bytes"] = static_cast<double>(persist.file_bytes);
}
BENCHMARK(BM_CommittedChangeOnFullVault)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
