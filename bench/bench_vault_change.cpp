// One committed change through the desktop's vault file store, which writes
// the temporary file, flushes it to the disk and renames it into place. Two
// vaults: the largest one the store accepts with every text and password at
// the 256 bytes allowed, and 1000 entries of typical size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "files/vault_file_store.hpp"
#include "platform/file_system.hpp"
#include "zuna/entries.hpp"
#include "zuna/file_limits.hpp"
#include "zuna/seal.hpp"
#include "zuna/vault_file.hpp"

namespace {

namespace fs = std::filesystem;
using zuna::kMaxFileBytes;

// Room left under the store's limit: the ciphertexts are random bytes, each
// written as one to three digits, so the same vault seals to sizes a few
// hundred bytes apart.
constexpr std::uint64_t kSizeSpread = 16384;

// 256 bytes that differ from entry to entry.
zuna::SecretString field(char kind, std::size_t index) {
  std::string text(zuna::kMaxFieldBytes, kind);
  const std::string number = std::to_string(index);
  std::copy(number.begin(), number.end(), text.begin() + 1);
  return zuna::SecretString(text);
}

struct EntryTexts {
  zuna::PublicEntry entry;
  zuna::SecretString password;
};
using EntryMaker = std::function<EntryTexts(std::size_t)>;

EntryTexts full_entry(std::size_t index) {
  return {zuna::PublicEntry{field('i', index), field('t', index), field('v', index), field('u', index),
                            field('n', index), 1767225600, 1767225600, 1798761600},
          field('p', index)};
}

// What an office list holds: a company name, a ten-digit tax number, a short
// user id and password, mostly no note.
EntryTexts typical_entry(std::size_t index) {
  const std::string number = std::to_string(index);
  return {zuna::new_public_entry("Öz Ticaret Ltd. Şti. " + number, std::to_string(1234500000 + index),
                                 "kullanici" + number, index % 4 == 0 ? "aylık beyanname" : ""),
          zuna::SecretString("Xk9!mP2q-" + number)};
}

// The administrator's vault of no entries: its one key derivation is made once.
const zuna::Vault& empty_vault() {
  static const zuna::Vault vault = [] {
    class Discard final : public zuna::PersistCallback {
      zuna::Status persist(const zuna::VaultFileV2&) override { return {}; }
    } discard;
    auto created = zuna::create_vault("yönetici", "yönetici-parolası", {}, {}, discard);
    if (!created) std::abort();
    created->idle_timeout_ms = std::numeric_limits<std::uint64_t>::max();
    return std::move(*created);
  }();
  return vault;
}

// The empty vault with `count` entries put straight into its session, which
// every change seals whole.
zuna::Vault vault_of(std::size_t count, const EntryMaker& make) {
  zuna::Vault vault = empty_vault();
  zuna::Session& session = *vault.session;
  for (std::size_t i = 0; i < count; ++i) {
    EntryTexts texts = make(i);
    session.secret_entries->push_back({texts.entry.id, std::move(texts.password)});
    session.meta.public_entries.push_back(std::move(texts.entry));
  }
  session.meta.entry_count = count;
  return vault;
}

std::uint64_t sealed_bytes(const zuna::Vault& vault) {
  auto file = zuna::seal_vault(*vault.session, vault.kdf_iterations, vault.file.revision + 1);
  if (!file) std::abort();
  return zuna::serialize_vault_file(*file).size();
}

// The most full entries whose file stays under the store's limit, spread
// included: estimated from two sizes, then walked to the edge.
std::size_t largest_full_count() {
  const std::uint64_t budget = kMaxFileBytes - kSizeSpread;
  const std::uint64_t base = sealed_bytes(vault_of(0, full_entry));
  const std::uint64_t per_entry = (sealed_bytes(vault_of(100, full_entry)) - base) / 100;
  std::size_t count = static_cast<std::size_t>((budget - base) / per_entry);
  while (sealed_bytes(vault_of(count, full_entry)) > budget) --count;
  while (count < zuna::kMaxEntries && sealed_bytes(vault_of(count + 1, full_entry)) <= budget) ++count;
  return count;
}

// A data folder of its own for one benchmark, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(fs::temp_directory_path() /
              ("zarvel-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void run_changes(benchmark::State& state, zuna::Vault vault,
                 const std::function<void(zuna::PublicEntry&, std::size_t)>& change) {
  ScratchFolder folder;
  const fs::path target = folder.path() / zuna::desktop::kVaultFileName;
  zuna::desktop::VaultFileStore store(zuna::desktop::system_file_system(), target);
  const std::size_t count = vault.session->meta.public_entries.size();
  std::size_t index = 0;
  for (auto _ : state) {
    zuna::PublicEntry changed = vault.session->meta.public_entries[index % count];
    change(changed, index);
    if (auto done = zuna::update_entry(vault, std::move(changed), std::nullopt, store); !done) {
      state.SkipWithError(("update_entry: " + done.error().message()).c_str());
      break;
    }
    ++index;
  }
  state.counters["entries"] = static_cast<double>(count);
  std::error_code no_file;
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(target, no_file));
}

void BM_ChangeOnLargestFullVault(benchmark::State& state) {
  static const std::size_t count = largest_full_count();
  run_changes(state, vault_of(count, full_entry),
              [](zuna::PublicEntry& entry, std::size_t index) { entry.note = field('N', index); });
}
BENCHMARK(BM_ChangeOnLargestFullVault)->Unit(benchmark::kMillisecond);

void BM_ChangeOnThousandTypicalEntries(benchmark::State& state) {
  run_changes(state, vault_of(zuna::kMaxEntries, typical_entry),
              [](zuna::PublicEntry& entry, std::size_t index) {
                entry.note = zuna::SecretString("beyanname " + std::to_string(index));
              });
}
BENCHMARK(BM_ChangeOnThousandTypicalEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
