// A list of 1000 rows imported into an empty vault, from the confirmation
// to the saved file: in one save (goal at most 1 s), and, beside it, one add
// and one save per row as before. A backup of 1000 entries merged into an
// empty vault, its one unlock included (goal at most 1.5 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "app/app.hpp"
#include "app/backup_actions.hpp"
#include "app/import_actions.hpp"
#include "files/vault_file_store.hpp"
#include "shell/system_services.hpp"
#include "zuna/entries.hpp"
#include "zuna/operators.hpp"
#include "scratch_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace zuna;
using namespace zuna::desktop;

constexpr std::size_t kRows = 1000;
constexpr const char* kBackupPassword = "yedek-parolası";

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

// The administrator's vault of no entries, signed in: its derivation is made once.
const Vault& empty_vault() {
  static const Vault vault = [] {
    struct Discard final : PersistCallback {
      Status persist(const VaultFileV2&) override { return {}; }
    } discard;
    auto created = create_vault("Ayşe Yılmaz", "yönetici-parolası", {}, {}, discard);
    if (!created) fail("no vault");
    created->idle_timeout_ms = std::numeric_limits<std::uint64_t>::max();
    return std::move(*created);
  }();
  return vault;
}

// An App in its own data folder, signed in on the empty vault.
App signed_in_app(const fs::path& folder) {
  AppServices services = system_services();
  services.data_folder = [folder] { return folder; };
  auto built = app_new({"zarvel"}, std::move(services));
  if (!built) fail(built.error().c_str());
  App app = std::move(*built);
  app.vault = empty_vault();
  app.role = Role::Admin;
  app.operator_name = "Ayşe Yılmaz";
  return app;
}

ImportPreview thousand_rows() {
  ImportPreview preview{"/ev/liste.csv", {}, {}};
  for (std::size_t i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(i);
    preview.rows.push_back(ImportRow{SecretString("Öz Ticaret Ltd. Şti. " + n),
                                     SecretString(std::to_string(1234500000 + i)), SecretString("kullanici" + n),
                                     SecretString("Xk9!mP2q-" + n), SecretString(i % 4 == 0 ? "aylık" : "")});
  }
  return preview;
}

void BM_ImportThousandRowsInOneSave(benchmark::State& state) {
  ScratchFolder folder;
  App app = signed_in_app(folder.path());
  for (auto _ : state) {
    state.PauseTiming();
    app.vault = empty_vault();
    app.entries.clear();
    app.import_preview = thousand_rows();
    state.ResumeTiming();
    confirm_import(app);
    if (app.entries.size() != kRows) state.SkipWithError(app.error_text.c_str());
  }
}
BENCHMARK(BM_ImportThousandRowsInOneSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the confirmation did before: one add, one sealing and one save per row.
void BM_ImportThousandRowsOneSavePerRow(benchmark::State& state) {
  ScratchFolder folder;
  App app = signed_in_app(folder.path());
  for (auto _ : state) {
    state.PauseTiming();
    app.vault = empty_vault();
    ImportPreview preview = thousand_rows();
    state.ResumeTiming();
    VaultFileStore store(*app.services.files, app.vault_path);
    for (const ImportRow& row : preview.rows) {
      PublicEntry entry = new_public_entry(row.taxpayer_name, row.vkn, row.userid, row.note);
      if (!add_entry(*app.vault, std::move(entry), row.password, store)) state.SkipWithError("add_entry");
    }
  }
}
BENCHMARK(BM_ImportThousandRowsOneSavePerRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MergeThousandEntryBackup(benchmark::State& state) {
  ScratchFolder folder;
  const fs::path backup = folder.path() / "yedek.json";
  {
    Vault full = empty_vault();
    Session& session = *full.session;
    ImportPreview rows = thousand_rows();
    for (ImportRow& row : rows.rows) {
      PublicEntry entry = new_public_entry(row.taxpayer_name, row.vkn, row.userid, row.note);
      session.secret_entries->push_back({entry.id, row.password});
      session.meta.public_entries.push_back(std::move(entry));
    }
    session.meta.entry_count = kRows;
    auto file = export_backup(full, kBackupPassword);
    if (!file) fail("no backup");
    VaultFileStore store(system_file_system(), backup);
    if (!store.persist(*file)) fail("backup not written");
  }
  App app = signed_in_app(folder.path());
  for (auto _ : state) {
    state.PauseTiming();
    app.vault = empty_vault();
    app.backup_form.restore_password = SecretString(kBackupPassword);
    state.ResumeTiming();
    merge_backup_from(app, backup);
    if (app.entries.size() != kRows) state.SkipWithError(app.error_text.c_str());
  }
}
BENCHMARK(BM_MergeThousandEntryBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
