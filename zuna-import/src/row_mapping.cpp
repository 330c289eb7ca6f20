/*
 * Turns a reader's table into import rows. map_import_rows folds each header cell to a plain key
 * and looks it up among the aliases; two or more recognised fields select the mapping by header,
 * fewer the mapping by position. Both paths append rows, warnings and skipped counts to the same
 * outcome, and the nine-digit tax numbers are completed last. Cells are read as views into the
 * table and copied into the rows, so the table must live until the mapping ends.
 */
#include "zuna/import/row_mapping.hpp"

#include <array>
#include <optional>
#include <utility>

#include "import_texts.hpp"
#include "utf8.hpp"

namespace zuna {
namespace {

// The values index the arrays below and are also the column numbers of the positional mapping, so
// reordering them changes how a list without a known header is read.
enum Field : std::uint8_t { kName, kVkn, kUserId, kPassword, kNote, kFieldCount };

struct Alias {
  std::string_view key;
  Field field;
};

// Keys must be written as header_key produces them: "Vergi Numarası" becomes "verginumarasi", and
// a key with a space or a Turkish letter would never match. The array size must equal the number
// of entries; a spare one would be an empty key for kName.
constexpr std::array<Alias, 29> kAliases = {{
    {"ad", kName},          {"adi", kName},         {"isim", kName},
    {"name", kName},        {"firma", kName},       {"unvan", kName},
    {"firmaadi", kName},    {"mukellef", kName},    {"mukellefadi", kName},
    {"tc", kVkn},           {"vkn", kVkn},          {"tckn", kVkn},
    {"vergino", kVkn},      {"verginumarasi", kVkn}, {"vergikimlikno", kVkn},
    {"user", kUserId},      {"userid", kUserId},    {"username", kUserId},
    {"kullanici", kUserId}, {"kullaniciadi", kUserId}, {"kullanicikodu", kUserId},
    {"sifre", kPassword},   {"parola", kPassword},  {"password", kPassword},
    {"not", kNote},         {"note", kNote},        {"notes", kNote},
    {"notlar", kNote},      {"aciklama", kNote},
}};

// The header key of a cell: white space dropped, Turkish letters folded to
// their plain Latin forms, the rest lower-cased. Every alias is ASCII, and
// apart from İ (folded above) and the Kelvin sign no character outside ASCII
// has an ASCII lower-case form, so other characters are kept as they are:
// whatever their lower-case form, the key can no longer match.
void header_key(std::string_view text, SecretString& key) {
  // The caller's buffer is emptied and used again for each cell.
  key.resize(0);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = utf8::next(text, pos);
    if (utf8::is_white_space(cp)) continue;
    char folded = 0;
    switch (cp) {
      case U'ç': case U'Ç': folded = 'c'; break;
      case U'ğ': case U'Ğ': folded = 'g'; break;
      // Dotted and dotless letters all become a plain i, so "ADI", "adı" and "Adi" give the same
      // key.
      case U'ı': case U'İ': case U'I': folded = 'i'; break;
      case U'ö': case U'Ö': folded = 'o'; break;
      case U'ş': case U'Ş': folded = 's'; break;
      case U'ü': case U'Ü': folded = 'u'; break;
      case U'\u212A': folded = 'k'; break;
      default:
        if (cp >= U'A' && cp <= U'Z') folded = static_cast<char>(cp - U'A' + U'a');
        else if (cp < 0x80) folded = static_cast<char>(cp);
    }
    if (folded != 0) {
      key.push_back(folded);
    } else {
      // Copies the character's original bytes, from before it was decoded up to the new position.
      key.append(text.substr(start, pos - start));
    }
  }
}

std::optional<Field> field_of(std::string_view key) {
  for (const Alias& alias : kAliases) {
    if (alias.key == key) return alias.field;
  }
  return std::nullopt;
}

ImportRow make_row(const std::array<std::string_view, kFieldCount>& texts) {
  return ImportRow{SecretString(texts[kName]), SecretString(texts[kVkn]), SecretString(texts[kUserId]),
                   SecretString(texts[kPassword]), SecretString(texts[kNote])};
}

// Reads each field from the column its header named. Fields without a column stay empty.
void map_by_header(const ImportTableRow& header, const std::array<std::optional<std::uint32_t>, kFieldCount>& columns,
                   ImportTable& data_rows, ImportOutcome& outcome) {
  std::vector<std::string> missing;
  // A missing name or note column gives no warning; just these three are reported.
  if (!columns[kVkn]) missing.emplace_back("VKN");
  if (!columns[kUserId]) missing.emplace_back("kullanıcı");
  if (!columns[kPassword]) missing.emplace_back("şifre");
  if (!missing.empty()) {
    outcome.warnings.push_back(std::string(import_text::kMissingFieldsBefore) + join_with_comma(missing) +
                               std::string(import_text::kMissingFieldsAfter));
  }

  std::vector<std::string> ignored;
  // A second header for a field already taken is listed as ignored too: with "ad" and "isim", the
  // later column lands here.
  for (std::size_t i = 0; i < header.cell_count(); ++i) {
    const std::uint32_t column = header.cell_column(i);
    bool is_field_column = false;
    for (const auto& c : columns) is_field_column = is_field_column || c == column;
    const std::string_view trimmed = utf8::trim_white_space(header.cell_text(i));
    if (!trimmed.empty() && !is_field_column) ignored.emplace_back(trimmed);
  }
  if (!ignored.empty()) {
    outcome.warnings.push_back(std::string(import_text::kIgnoredColumns) + join_with_comma(ignored));
  }

  for (const ImportTableRow& row : data_rows) {
    // The test covers the whole row, so a row with text just in ignored columns still gives an
    // import row with five empty fields.
    if (!row.has_text()) {
      ++outcome.skipped;
      continue;
    }
    std::array<std::string_view, kFieldCount> texts{};
    for (std::size_t f = 0; f < kFieldCount; ++f) {
      if (columns[f]) texts[f] = row.text_at(*columns[f]);
    }
    outcome.rows.push_back(make_row(texts));
  }
}

std::string row_warning(std::size_t number, std::string_view middle, std::uint32_t cells, std::string_view after) {
  return std::string(import_text::kRowPrefix) + std::to_string(number) + std::string(middle) +
         std::to_string(cells) + std::string(after);
}

// Takes columns 0 to 4 as the five fields. The header row yields no import row here either.
void map_by_position(ImportTable& data_rows, bool pad_short_rows, ImportOutcome& outcome) {
  outcome.warnings.emplace_back(import_text::kPositional);
  for (std::size_t i = 0; i < data_rows.size(); ++i) {
    const ImportTableRow& row = data_rows[i];
    // The header is row 1.
    const std::size_t number = i + 2;
    if (!row.has_text()) {
      ++outcome.skipped;
      continue;
    }
    // The width counts empty cells: "a,b,c,," has five columns and is kept, while "a,b,c" has
    // three and is skipped unless padding is on.
    if (row.width() < kFieldCount && !pad_short_rows) {
      ++outcome.skipped;
      outcome.warnings.push_back(
          row_warning(number, import_text::kTooFewColumns, row.width(), import_text::kTooFewColumnsAfter));
      continue;
    }
    // A wide row is kept with a warning, and the loop below reads just its first five columns.
    if (row.width() > kFieldCount) {
      outcome.warnings.push_back(
          row_warning(number, import_text::kTooManyColumns, row.width(), import_text::kTooManyColumnsAfter));
    }
    std::array<std::string_view, kFieldCount> texts{};
    // text_at returns an empty text past the row's width, which is all the padding a short row
    // needs.
    for (std::uint32_t f = 0; f < kFieldCount; ++f) texts[f] = row.text_at(f);
    outcome.rows.push_back(make_row(texts));
  }
}

bool is_nine_digits(std::string_view text) {
  if (text.size() != 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// 123456789 becomes 0123456789, with one warning for all changed rows together. Texts of another
// length or with other characters stay as they are.
void add_leading_zeros(ImportOutcome& outcome) {
  std::size_t changed = 0;
  for (ImportRow& row : outcome.rows) {
    if (!is_nine_digits(row.vkn.view())) continue;
    // Built in a separate string because the digits are read from row.vkn until the move replaces
    // it.
    SecretString padded;
    padded.reserve(10);
    padded.push_back('0');
    padded.append(row.vkn.view());
    row.vkn = std::move(padded);
    ++changed;
  }
  if (changed > 0) outcome.warnings.push_back(std::to_string(changed) + std::string(import_text::kNineDigitAfter));
}

}  // namespace

// The header must be sealed, since its cells are read in column order and without the empty ones.
void map_import_rows(const ImportTableRow& header, ImportTable data_rows, bool pad_short_rows,
                     ImportOutcome& outcome) {
  std::array<std::optional<std::uint32_t>, kFieldCount> columns{};
  std::size_t found = 0;
  SecretString key;
  for (std::size_t i = 0; i < header.cell_count(); ++i) {
    header_key(header.cell_text(i), key);
    const auto field = field_of(key.view());
    // The first column to name a field keeps it. found therefore counts distinct fields: "ad" next
    // to "isim" counts once, which is not enough for the mapping by header.
    if (field && !columns[*field]) {
      columns[*field] = header.cell_column(i);
      ++found;
    }
  }
  if (found >= 2) {
    map_by_header(header, columns, data_rows, outcome);
  } else {
    map_by_position(data_rows, pad_short_rows, outcome);
  }
  // Runs after either mapping, and over all rows in the outcome, including rows that were there
  // before this call.
  add_leading_zeros(outcome);
}

std::string join_with_comma(std::span<const std::string> items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += items[i];
  }
  return joined;
}

}  // namespace zuna
