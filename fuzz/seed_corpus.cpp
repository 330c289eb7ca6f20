// Writes the seed inputs of the fuzzers into <folder>/<fuzzer>/: vault files
// sealed by the core through its own operations (and the sections they hold,
// as decrypted text), taxpayer lists as delimited text, and workbooks built
// like the import tests' fixtures. scripts/fuzz runs it before the fuzzers,
// so the seeds always follow the current format.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "workbook_builder.hpp"
#include "zuna/entries.hpp"
#include "zuna/operators.hpp"
#include "zuna/records.hpp"
#include "zuna/vault.hpp"
#include "zuna/vault_file.hpp"

namespace {

namespace fs = std::filesystem;
using zuna::testkit::inline_row;
using zuna::testkit::make_workbook;
using zuna::testkit::shared_strings_xml;
using zuna::testkit::styles_xml;
using zuna::testkit::worksheet_xml;

class SeedFolder {
 public:
  SeedFolder(const fs::path& root, std::string_view fuzzer) : folder_(root / fuzzer) {
    fs::create_directories(folder_);
  }
  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + (folder_ / name).string());
  }

 private:
  fs::path folder_;
};

// Keeps every file the vault seals, in order.
class KeepFiles final : public zuna::PersistCallback {
 public:
  zuna::Status persist(const zuna::VaultFileV2& file) override {
    files.push_back(zuna::serialize_vault_file(file));
    return {};
  }
  std::vector<std::string> files;
};

void check(const zuna::Status& status, std::string_view step) {
  if (!status) throw std::runtime_error(std::string(step) + ": " + status.error().message());
}

// An office vault through the life the tests give it: created, operators of
// every role added, entries changed, a password changed, an operator
// removed, and a backup exported.
void write_vault_files(const SeedFolder& seeds) {
  KeepFiles keep;
  zuna::VaultMeta meta;
  meta.public_entries.push_back(zuna::new_public_entry("Öz Ticaret", "1234567890", "kullanici", "not"));
  std::vector<zuna::SecretEntry> secrets{{meta.public_entries[0].id, "şifre-bir"}};
  meta.entry_count = 1;
  auto created = zuna::create_vault("Ayşe", "yönetici-parolası", std::move(meta), std::move(secrets), keep);
  if (!created) throw std::runtime_error("create_vault: " + created.error().message());
  zuna::Vault vault = std::move(*created);
  vault.kdf_iterations = zuna::kMinIterations;
  check(zuna::add_operator(vault, "Berk", "yetkili-parolası", zuna::Role::Editor, keep), "add Editor");
  check(zuna::add_operator(vault, "Cem", "asistan-parolası", zuna::Role::Viewer, keep), "add Viewer");
  check(zuna::add_entry(vault, zuna::new_public_entry("Şen \"Ltd\"", "0123456789", "şen\\kullanıcı", ""),
                        "şifre-iki", keep),
        "add entry");
  check(zuna::rotate_operator(vault, "Berk", "yepyeni-parola", keep), "rotate");
  check(zuna::remove_operator(vault, "Cem", keep), "remove");
  for (std::size_t i = 0; i < keep.files.size(); ++i) {
    seeds.write("vault-revision-" + std::to_string(i + 1) + ".json", keep.files[i]);
  }
  auto backup = zuna::export_backup(vault, "yedek-parolası");
  if (!backup) throw std::runtime_error("export_backup: " + backup.error().message());
  seeds.write("backup.json", zuna::serialize_vault_file(*backup));

  // The fuzzer reads the same bytes as decrypted sections too.
  zuna::SecretString text;
  zuna::write_vault_meta(vault.session->meta, text);
  seeds.write("section-meta.json", text.view());
  zuna::SecretString payload;
  zuna::write_secrets_payload(*vault.session->secret_entries, vault.session->operator_keys, payload);
  seeds.write("section-secrets.json", payload.view());
}

void write_lists(const SeedFolder& seeds) {
  seeds.write("header-utf8-bom.csv",
              "\xEF\xBB\xBF"
              "Ad;VKN;Kullanıcı;Şifre;Not\nÖz Ticaret;123456789;öz;şifre-bir;\n\"Şen; Ltd\";0123456789;şen;\"a\"\"b\";not\n");
  seeds.write("positional-comma.csv", "x,y\r\nAli,1234567890,ali,parola,\"iki\nsatır\"\r\n,,,,\r\n");
  seeds.write("header-tab-windows1254.csv", "Ad\tVKN\tKullan\xFD" "c\xFD\t\xDE" "ifre\n\xD6z\t1\tu\tp\tn\n");
}

// The import tests' kind of workbook: header, shared and inline strings,
// zero-padding styles (a Turkish-locale format among them), a sparse row.
void write_workbooks(const SeedFolder& seeds) {
  const std::string header = inline_row({"Ad", "VKN", "Kullanıcı", "Şifre", "Not"});
  const std::string rows =
      "<row><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" s=\"1\"><v>12345678</v></c>"
      "<c r=\"C2\" t=\"inlineStr\"><is><t>öz</t></is></c><c r=\"D2\" t=\"s\"><v>1</v></c></row>"
      "<row><c r=\"A3\" t=\"str\"><f>A2</f><v>Şen &amp; Ltd</v></c><c r=\"B3\" s=\"2\"><v>123</v></c>"
      "<c r=\"E3\" t=\"b\"><v>1</v></c></row><row/>";
  const std::string sheet = worksheet_xml(header + rows);
  const std::string shared = shared_strings_xml({"Öz Ticaret", "şifre &#x130;"});
  const std::string styles = styles_xml({{164, "[$-41F]0000000000"}, {165, "000000"}}, {0, 164, 165});
  const auto with_limits_byte = [](const std::vector<std::uint8_t>& archive) {
    return std::string(1, '\0') + std::string(archive.begin(), archive.end());
  };
  seeds.write("workbook.xlsx.seed", with_limits_byte(make_workbook(sheet, shared, styles)));
  seeds.write("workbook-sheet-only.xlsx.seed", with_limits_byte(make_workbook(sheet)));
  // The fuzzer's own form: parts cut at 0x01 and zipped by the fuzzer.
  seeds.write("parts.seed", std::string(1, '\0') + sheet + '\x01' + shared + '\x01' + styles);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    write_vault_files(SeedFolder(root, "fuzz_vault_file"));
    write_lists(SeedFolder(root, "fuzz_import_csv"));
    write_workbooks(SeedFolder(root, "fuzz_import_xlsx"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
