/*
 * Checks map_import_rows on tables built by hand, with no CSV or XLSX reader in between. table_row
 * packs cells into a row, map runs the mapping, and the tests compare row texts, warnings and the
 * skipped count. Two recognised header columns lead to header mode, where columns are found by
 * name; with fewer, the first five cells are taken in a fixed order.
 */
#include <gtest/gtest.h>

#include "import_test_support.hpp"
#include "zuna/import/row_mapping.hpp"

namespace zuna {
namespace {

using test::Texts;
using Strings = std::vector<std::string>;

ImportTableRow table_row(const Strings& cells) {
  ImportTableRow row;
  for (std::uint32_t i = 0; i < cells.size(); ++i) {
    // Taken before the append, as a cell is claimed by where its bytes begin: {"Ad", "VKN"} gives
    // cell 0 the begin 0 and cell 1 the begin 2. seal follows the last cell.
    const std::size_t begin = row.bytes().size();
    row.bytes().append(std::string_view(cells[i]));
    row.claim_cell(i, begin);
  }
  row.seal();
  return row;
}

// `pad` decides about rows of fewer than five cells in positional mode: true fills them up, as the
// tests expect for XLSX, false drops them, as for CSV.
ImportOutcome map(const Strings& header, const std::vector<Strings>& data, bool pad = false) {
  ImportTable rows;
  for (const Strings& r : data) rows.push_back(table_row(r));
  ImportOutcome outcome;
  map_import_rows(table_row(header), std::move(rows), pad, outcome);
  return outcome;
}

TEST(RowMapping, HeaderCellsFoldToAliasKeys) {
  // Each header cell stands beside a password column; the cell's own text
  // shows which field it was taken for. -1: no field.
  struct Case {
    std::string header;
    int field;
  };
  // Letter case and odd spaces do not matter, and the Kelvin sign U+212A is taken as a k.
  // Punctuation does matter: "Not." matches nothing, though "Not" does in the next test.
  const Case cases[] = {
      {"Mükellef Adı", 0},     {"FİRMA ADI", 0},        {"Unvan", 0},
      {"isim", 0},             {"Vergi Kimlik No", 1},  {"VERGİ NO", 1},
      {"Vergi Numarası", 1},   {"T.C.", -1},            {"TCKN", 1},
      {"Kullanıcı Kodu", 2},   {"KULLANICI ADI", 2},    {"User\u2003Name", 2},
      {"\u212Aullanıcı", 2},   {"user-id", -1},         {"Açıklama", 4},
      {"\u00A0Notlar\t", 4},   {"Not.", -1},            {"Ünvan", 0},
      {"ŞİFRE", -1},  // a second password column
  };
  for (const Case& c : cases) {
    // Padded, because a case without a field falls back to positional mode, where the two-cell row
    // would otherwise be dropped.
    const ImportOutcome outcome = map({c.header, "Parola"}, {{"X", "P"}}, true);
    ASSERT_EQ(outcome.rows.size(), 1u) << c.header;
    const Texts texts = test::row_texts(outcome);
    Strings expected{"", "", "", "P", ""};
    if (c.field >= 0) expected[static_cast<std::size_t>(c.field)] = "X";
    if (c.field < 0) {
      // One recognised column only: positional mode.
      EXPECT_EQ(outcome.warnings.front(), test::kPositional) << c.header;
    } else {
      EXPECT_EQ(texts[0], expected) << c.header;
    }
  }
}

TEST(RowMapping, HeaderModeReportsMissingAndIgnoredColumns) {
  struct Case {
    Strings header;
    std::vector<Strings> data;
    Texts rows;
    Strings warnings;
  };
  // Of the missing fields, VKN, user and password are reported, but name and note are not. A
  // repeated "vkn" counts as unrecognised and the first one wins. A blank heading is left out of
  // the warning, and so is a cell beyond the header, such as "fazla".
  const Case cases[] = {
      {{"Ad", "VKN"},
       {{"Ali", "1234567890", "fazla"}},
       {{"Ali", "1234567890", "", "", ""}},
       {"Başlıkta bulunamayan alanlar: kullanıcı, şifre — bu alanlar boş bırakıldı"}},
      {{"VKN", "Şifre", "Kullanıcı"},
       {{"1234567890", "p1", "u1"}},
       {{"", "1234567890", "u1", "p1", ""}},
       {}},
      {{"Ad", "VKN", "  E-posta ", "vkn", " \t", "Şifre", "Kullanıcı"},
       {{"Ali", "1", "a@b", "2", "", "p", "u"}},
       {{"Ali", "1", "u", "p", ""}},
       {"Tanınmayan sütunlar yok sayıldı: E-posta, vkn"}},
      {{"Not", "Ad"}, {{"n", "a"}}, {{"a", "", "", "", "n"}},
       {"Başlıkta bulunamayan alanlar: VKN, kullanıcı, şifre — bu alanlar boş bırakıldı"}},
  };
  for (const Case& c : cases) {
    const ImportOutcome outcome = map(c.header, c.data);
    EXPECT_EQ(test::row_texts(outcome), c.rows);
    EXPECT_EQ(outcome.warnings, c.warnings);
    EXPECT_EQ(outcome.skipped, 0u);
  }
}

TEST(RowMapping, HeaderModeSkipsRowsWithoutTextAndKeepsRowsWithIgnoredTextOnly) {
  const ImportOutcome outcome = map({"Ad", "VKN", "Kullanıcı", "Şifre", "E-posta"},
                                    {{}, {"", "", ""}, {"", "", "", "", "a@b"}, {"Ali"}});
  // The third row stays, with five empty texts, because "a@b" counts as content although its
  // column is ignored. "Ali" stays too, since header mode takes missing cells as empty.
  EXPECT_EQ(test::row_texts(outcome), (Texts{{"", "", "", "", ""}, {"Ali", "", "", "", ""}}));
  EXPECT_EQ(outcome.skipped, 2u);
}

TEST(RowMapping, PositionalModeTakesTheFixedOrder) {
  const std::vector<Strings> data = {
      {"Ali", "1234567890", "u1", "p1", "n1"},
      {"Veli", "1", "u2", "p2"},
      {"", "", "", "", "", ""},
      {"Can", "2", "u3", "p3", "n3", "x", "y"},
  };
  const ImportOutcome csv = map({"Liste", "2024"}, data, false);
  EXPECT_EQ(test::row_texts(csv), (Texts{{"Ali", "1234567890", "u1", "p1", "n1"}, {"Can", "2", "u3", "p3", "n3"}}));
  // Row numbers count the header as row 1, so "Veli" is row 3. Row 4 has six cells but gets no
  // warning, since an empty row is skipped whatever its width.
  EXPECT_EQ(csv.warnings, (Strings{std::string(test::kPositional), "Satır 3: 5 kolondan az (4) — atlandı",
                                   "Satır 5: 5'ten fazla kolon (7) — ilk 5 alındı"}));
  EXPECT_EQ(csv.skipped, 2u);

  const ImportOutcome xlsx = map({"Liste", "2024"}, data, true);
  EXPECT_EQ(test::row_texts(xlsx), (Texts{{"Ali", "1234567890", "u1", "p1", "n1"},
                                          {"Veli", "1", "u2", "p2", ""},
                                          {"Can", "2", "u3", "p3", "n3"}}));
  EXPECT_EQ(xlsx.warnings,
            (Strings{std::string(test::kPositional), "Satır 5: 5'ten fazla kolon (7) — ilk 5 alındı"}));
  EXPECT_EQ(xlsx.skipped, 1u);
}

TEST(RowMapping, OnlyEmptyDataRowsStillWarnPositionally) {
  const ImportOutcome outcome = map({"x"}, {{""}, {"", "", "", "", "", ""}, {}}, false);
  EXPECT_TRUE(outcome.rows.empty());
  EXPECT_EQ(outcome.skipped, 3u);
  EXPECT_EQ(outcome.warnings, Strings{std::string(test::kPositional)});
}

TEST(RowMapping, NineDigitTaxNumbersGainALeadingZeroLast) {
  const ImportOutcome outcome = map({"Ad", "VKN", "x"},
                                    {{"a", "123456789"},
                                     {"b", "12345678"},
                                     {"c", "1234567890"},
                                     {"d", "12345 789"},
                                     {"e", "１23456789"},
                                     {"f", "000000001"}});
  // Nine ASCII digits are needed. "12345 789" has nine characters but one is a space, and "e"
  // starts with a full-width digit, so both stay as they are. "a" and "f" are changed, hence the 2
  // in the warning.
  const Texts rows = test::row_texts(outcome);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][1], "0123456789");
  EXPECT_EQ(rows[1][1], "12345678");
  EXPECT_EQ(rows[2][1], "1234567890");
  EXPECT_EQ(rows[3][1], "12345 789");
  EXPECT_EQ(rows[4][1], "１23456789");
  EXPECT_EQ(rows[5][1], "0000000001");
  EXPECT_EQ(outcome.warnings.back(), "2 satırda VKN 9 haneliydi, başına 0 eklendi");
}

TEST(RowMapping, JoinsWithComma) {
  EXPECT_EQ(join_with_comma(Strings{}), "");
  EXPECT_EQ(join_with_comma(Strings{"VKN"}), "VKN");
  EXPECT_EQ(join_with_comma(Strings{"VKN", "kullanıcı", "şifre"}), "VKN, kullanıcı, şifre");
}

}  // namespace
}  // namespace zuna
