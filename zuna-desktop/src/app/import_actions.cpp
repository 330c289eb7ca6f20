#include "app/import_actions.hpp"

#include <span>
#include <string_view>
#include <unordered_set>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/editor_actions.hpp"
#include "app/file_choice.hpp"
#include "app/session_actions.hpp"
#include "app/user_texts.hpp"
#include "files/file_reads.hpp"
#include "files/vault_file_store.hpp"
#include "platform/path_encoding.hpp"
#include "zuna/entries.hpp"
#include "zuna/import/csv_reader.hpp"
#include "zuna/import/import_kind.hpp"
#include "zuna/import/xlsx.hpp"
#include "zuna/tax_number.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

// The file's bytes may hold passwords: they are zeroed, spare capacity
// included, on every way out.
class WipedBytes {
 public:
  explicit WipedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  // Without copies, and so without implicit moves, the bytes keep to one owner that wipes them.
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  ~WipedBytes() {
    // The wipe comes before clear, which only sets the length to zero and need not overwrite the
    // old characters.
    secure_wipe(bytes_.data(), bytes_.capacity());
    bytes_.clear();
  }
  std::span<const std::uint8_t> span() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
  }

 private:
  std::string bytes_;
};

Result<ImportOutcome> read_list(std::span<const std::uint8_t> bytes) {
  // The content decides, not the file name, so an XLSX file named .txt can still be read as XLSX.
  switch (detect_import_kind(bytes)) {
    case ImportKind::Xlsx: return import_xlsx(bytes, kImportLimits);
    case ImportKind::Csv: return import_csv(bytes, kImportLimits);
    case ImportKind::Unsupported: break;
  }
  return std::unexpected(VaultError::invalid_format("Desteklenmeyen dosya türü (CSV veya XLSX)"));
}

std::string import_summary(std::size_t added, std::size_t skipped) {
  return std::to_string(added) + " kayıt eklendi, " + std::to_string(skipped) +
         " satır atlandı (VKN boş ya da çakışma).";
}

constexpr std::string_view kPick = "pick import file";
constexpr std::string_view kConfirm = "confirm import";

}  // namespace

void import_pick_file(App& app) {
  auto chosen = chosen_path(app, kPick, app.services.file_dialog->open_file(import_list_filters()));
  if (chosen) import_file(app, *chosen);
}

void import_file(App& app, const std::filesystem::path& path) {
  auto read = read_chosen_file(*app.services.files, path, kImportLimits.max_input_bytes);
  if (!read) {
    report_error(app, kPick,
                 read.error().error ? "Dosya okunamadı: " + read.error().error->text
                                    : std::string("Dosya çok büyük (sınır 5 MiB)."));
    return;
  }
  const WipedBytes bytes(std::move(*read));

  auto outcome = read_list(bytes.span());
  if (!outcome) {
    report_error(app, kPick, "İçe aktarma reddedildi: " + outcome.error().message());
    return;
  }
  if (outcome->rows.empty()) {
    report_error(app, kPick, "Dosyada işlenecek satır yok.");
    return;
  }
  // Assigning releases a waiting preview, whose row texts are wiped.
  app.import_preview =
      ImportPreview{path_display_text(path), std::move(outcome->rows), std::move(outcome->warnings)};
  app.error_text.clear();
}

void confirm_import(App& app) {
  if (!app.import_preview) return;
  ImportPreview preview = std::move(*app.import_preview);
  app.import_preview.reset();

  // Views into the entry list and the rows, both alive until the reload.
  std::unordered_set<std::string_view> known;
  for (const PublicEntry& entry : app.entries) known.insert(trim_unicode_white_space(entry.vkn.view()));

  std::size_t added = 0;
  std::size_t skipped = 0;
  std::optional<VaultError> stop;
  std::optional<EntryBatch> batch;
  if (app.vault) batch.emplace(*app.vault);
  for (ImportRow& row : preview.rows) {
    const std::string_view t = trim_unicode_white_space(row.vkn.view());
    if (t.empty() || known.contains(t)) {
      ++skipped;
      continue;
    }
    PublicEntry entry =
        new_public_entry(trim_unicode_white_space(row.taxpayer_name.view()), t,
                         trim_unicode_white_space(row.userid.view()), trim_unicode_white_space(row.note.view()),
                         *app.services.clock);
    if (!batch) break;
    Status added_row = batch->add(std::move(entry), row.password.view());
    row.password.release();
    if (added_row) {
      known.insert(t);
      ++added;
    } else if (added_row.error().kind == ErrorKind::AlreadyExists) {
      ++skipped;
    } else {
      stop = std::move(added_row).error();
      break;
    }
  }
  if (batch) {
    VaultFileStore store(*app.services.files, app.vault_path);
    // Nothing is added when the one save fails.
    if (Status saved = batch->commit(store); !saved) {
      added = 0;
      stop = std::move(saved).error();
    }
  }

  append_audit(app, "import", preview.file_name);
  end_entry_batch(app, kConfirm, import_summary(added, skipped), stop, [&](const VaultError& error) {
    return "İçe aktarma yarıda kaldı: " + std::to_string(added) + " kayıt eklendi, kalanı eklenmedi. " +
           vault_error_text(error, app.role) + " Aynı dosyayı yeniden içe aktarabilirsiniz; eklenenler atlanır.";
  });
}

void cancel_import(App& app) { app.import_preview.reset(); }

// The count holds nothing back, as confirm_import does not consult it. Empty numbers are left out,
// since they get no warning.
std::size_t check_digit_failures(const ImportPreview& preview) {
  std::size_t failures = 0;
  for (const ImportRow& row : preview.rows) {
    // The editor's rule: a number that is neither a valid VKN nor a valid TCKN.
    if (tax_number_warning(row.vkn.view())) ++failures;
  }
  return failures;
}

}  // namespace zuna::desktop
