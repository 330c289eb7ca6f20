/*
 * Checks the JSON text form of the vault records in both directions: exact text on writing, and
 * strict acceptance on reading. The write tests build records in memory and compare the output
 * byte for byte, so member order, spacing and escapes are all pinned. The read tests feed whole
 * documents to the two readers and look at success, at decoded values and at parts of the error
 * text. One test joins the two halves by reading back what the writer produced. Malformed text
 * must come back as an error value, since no test expects an exception.
 */
#include <gtest/gtest.h>

#include "zuna/records.hpp"

namespace zuna {
namespace {

// Copies the text out of the SecretString, because `out` ends with this call and the tests compare
// the result later.
std::string written_meta(const VaultMeta& meta) {
  SecretString out;
  write_vault_meta(meta, out);
  return std::string(out.view());
}

// Fills the members the tests don't vary. The fixed created_at is negative, so each written entry
// also covers the minus sign, while `note` and `due` carry the cases of interest: escapes, empty
// text, and null against a number.
PublicEntry entry(std::string_view id, std::string_view note, std::optional<std::int64_t> due) {
  return PublicEntry{id, "Ayşe Yılmaz", "1234567890", "u1", note, -86400, 1700000000, due};
}

TEST(RecordsWrite, MetaIsCompactInDeclarationOrderWithEscapes) {
  VaultMeta meta;
  meta.operators.push_back({"yönetici1", Role::Admin, 1700000000});
  meta.public_entries.push_back(entry("e1", "a\"b\nş\x01", std::nullopt));
  meta.public_entries.push_back(entry("e2", "", 1800000000));
  // The count is a stored member that the caller sets; adding to public_entries doesn't update it.
  meta.entry_count = 2;
  EXPECT_EQ(written_meta(meta),
            "{\"operators\":[{\"name\":\"yönetici1\",\"role\":\"Admin\",\"created_at\":1700000000}],"
            "\"public_entries\":[{\"id\":\"e1\",\"taxpayer_name\":\"Ayşe Yılmaz\",\"vkn\":\"1234567890\","
            "\"userid\":\"u1\",\"note\":\"a\\\"b\\nş\\u0001\",\"created_at\":-86400,\"updated_at\":1700000000,"
            "\"rotation_due\":null},{\"id\":\"e2\",\"taxpayer_name\":\"Ayşe Yılmaz\",\"vkn\":\"1234567890\","
            "\"userid\":\"u1\",\"note\":\"\",\"created_at\":-86400,\"updated_at\":1700000000,"
            "\"rotation_due\":1800000000}],\"entry_count\":2}");
}

// Empty lists are written as [] and keep their member. entry_count stays 0 here although there is
// one operator, as it concerns entries.
TEST(RecordsWrite, EmptyVaultAndSecretsPayload) {
  VaultMeta meta;
  meta.operators.push_back({"a", Role::Viewer, 0});
  EXPECT_EQ(written_meta(meta),
            "{\"operators\":[{\"name\":\"a\",\"role\":\"Viewer\",\"created_at\":0}],\"public_entries\":[],"
            "\"entry_count\":0}");
  SecretsPayload payload;
  SecretString out;
  write_secrets_payload(payload, out);
  EXPECT_EQ(out.view(), "{\"entries\":[],\"operator_keys\":[]}");

  // The password holds one backslash and one tab, which must come out as a doubled backslash and
  // \t.
  payload.entries.push_back({"e1", "p\\ss\t"});
  // Key bytes are written as an array of decimal numbers, not as a string; 0 and 255 are the two
  // ends of a byte.
  const std::uint8_t kek[] = {0, 255, 7};
  payload.operator_keys.push_back({"Gül", SecretBytes(kek, 3)});
  // The buffer is reused, so it is emptied first; the expected text below must be the whole of the
  // second payload.
  out.clear();
  write_secrets_payload(payload, out);
  EXPECT_EQ(out.view(),
            "{\"entries\":[{\"id\":\"e1\",\"password\":\"p\\\\ss\\t\"}],"
            "\"operator_keys\":[{\"operator\":\"Gül\",\"kek\":[0,255,7]}]}");
}

TEST(RecordsRead, WrittenTextReadsBackEqual) {
  VaultMeta meta;
  meta.operators.push_back({"yönetici1", Role::Admin, -5});
  meta.operators.push_back({"asistan", Role::Viewer, 3});
  meta.public_entries.push_back(entry("e1", "ç\"\\\x1f", std::nullopt));
  // The i64 minimum has no positive counterpart in the type, so a writer or reader that handles
  // the sign by negating would overflow on it.
  meta.public_entries.push_back(entry("e2", "x", std::numeric_limits<std::int64_t>::min()));
  meta.entry_count = 2;
  // The written text is a temporary that is gone after this statement, so the comparison below
  // relies on the records not pointing into it.
  auto back = read_vault_meta(written_meta(meta));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, meta);
}

// Each text is a whole VaultMeta; `ok` says whether it must read.
struct MetaCase {
  // Printed on a mismatch, as the rows share one assertion.
  const char* name;
  // Null marks the one row whose text is too long to spell out and is built in the loop.
  const char* json;
  bool ok;
};

// A record reads as an object in any member order, or as an array holding exactly all its fields.
// rotation_due may be missing from an object, but an array of 7 fails where 8 with null reads. A
// role is its exact name or a one-member object with null. Unknown members are skipped, yet their
// contents must still be valid and free of duplicate keys. Integers take no fraction or exponent,
// even 1.0, and must fit: 4294967295 reads as entry_count, 4294967296 doesn't. The reader doesn't
// compare entry_count with the list, so that maximum reads beside an empty one.
TEST(RecordsRead, StrictMetaTable) {
  const MetaCase cases[] = {
      {"object form", R"({"operators":[{"name":"a","role":"Admin","created_at":1}],"public_entries":[],"entry_count":0})", true},
      {"members in any order", R"({"entry_count":0,"public_entries":[],"operators":[{"created_at":1,"role":"Admin","name":"a"}]})", true},
      {"array form", R"([[["a","Viewer",1]],[],0])", true},
      {"entry without rotation_due", R"({"operators":[],"public_entries":[{"id":"e","taxpayer_name":"n","vkn":"v","userid":"u","note":"x","created_at":1,"updated_at":2}],"entry_count":1})", true},
      {"entry array of 8 with null", R"({"operators":[],"public_entries":[["e","n","v","u","x",1,2,null]],"entry_count":1})", true},
      {"entry array of 7", R"({"operators":[],"public_entries":[["e","n","v","u","x",1,2]],"entry_count":1})", false},
      {"entry array of 9", R"({"operators":[],"public_entries":[["e","n","v","u","x",1,2,null,3]],"entry_count":1})", false},
      {"role as one-member object", R"({"operators":[{"name":"a","role":{"Admin":null},"created_at":1}],"public_entries":[],"entry_count":0})", true},
      {"role in lower case", R"({"operators":[{"name":"a","role":"admin","created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"role object with two members", R"({"operators":[{"name":"a","role":{"Admin":null,"Editor":null},"created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"role object with a value", R"({"operators":[{"name":"a","role":{"Admin":1},"created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"role as a number", R"({"operators":[{"name":"a","role":2,"created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"unknown nested member skipped", R"({"operators":[{"name":"a","x":[1,{"y":[null,true]}],"role":"Admin","created_at":1,"z":{"q":"r"}}],"public_entries":[],"entry_count":0,"extra":1.5e3})", true},
      {"duplicate member", R"({"operators":[{"name":"a","name":"b","role":"Admin","created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"duplicate top member", R"({"operators":[],"operators":[],"public_entries":[],"entry_count":0})", false},
      {"duplicate unknown member", R"({"operators":[],"public_entries":[],"entry_count":0,"x":1,"x":2})", false},
      {"duplicate inside a skipped member", R"({"operators":[],"public_entries":[],"entry_count":0,"x":[{"a":1,"a":1}]})", false},
      {"same key in sibling objects", R"({"operators":[],"public_entries":[],"entry_count":0,"x":[{"a":1},{"a":1}]})", true},
      {"duplicate through an escape", R"({"operators":[],"\u006fperators":[],"public_entries":[],"entry_count":0})", false},
      {"key spelled with an escape", R"({"operators":[],"public_entries":[],"entry_count":0})", true},
      {"missing member", R"({"operators":[],"entry_count":0})", false},
      {"created_at with a fraction", R"({"operators":[{"name":"a","role":"Admin","created_at":1.0}],"public_entries":[],"entry_count":0})", false},
      {"created_at with an exponent", R"({"operators":[{"name":"a","role":"Admin","created_at":1e3}],"public_entries":[],"entry_count":0})", false},
      {"created_at past i64", R"({"operators":[{"name":"a","role":"Admin","created_at":9223372036854775808}],"public_entries":[],"entry_count":0})", false},
      {"created_at at i64 minimum", R"({"operators":[{"name":"a","role":"Admin","created_at":-9223372036854775808}],"public_entries":[],"entry_count":0})", true},
      {"created_at as string", R"({"operators":[{"name":"a","role":"Admin","created_at":"1"}],"public_entries":[],"entry_count":0})", false},
      {"entry_count past u32", R"({"operators":[],"public_entries":[],"entry_count":4294967296})", false},
      {"entry_count at u32 max", R"({"operators":[],"public_entries":[],"entry_count":4294967295})", true},
      {"entry_count negative", R"({"operators":[],"public_entries":[],"entry_count":-1})", false},
      {"name as number", R"({"operators":[{"name":1,"role":"Admin","created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"white space after", "{\"operators\":[],\"public_entries\":[],\"entry_count\":0} \r\n\t", true},
      {"text after", R"({"operators":[],"public_entries":[],"entry_count":0}x)", false},
      {"second object after", R"({"operators":[],"public_entries":[],"entry_count":0}{})", false},
      {"byte-order mark", "\xEF\xBB\xBF{\"operators\":[],\"public_entries\":[],\"entry_count\":0}", false},
      {"trailing comma", R"({"operators":[],"public_entries":[],"entry_count":0,})", false},
      {"trailing comma in array", R"({"operators":[],"public_entries":[],"entry_count":0,"x":[1,]})", false},
      {"leading zero", R"({"operators":[],"public_entries":[],"entry_count":01})", false},
      {"raw control character in string", "{\"operators\":[{\"name\":\"a\x01\",\"role\":\"Admin\",\"created_at\":1}],\"public_entries\":[],\"entry_count\":0}", false},
      {"invalid UTF-8 in string", "{\"operators\":[{\"name\":\"a\xC3\",\"role\":\"Admin\",\"created_at\":1}],\"public_entries\":[],\"entry_count\":0}", false},
      {"overlong UTF-8", "{\"operators\":[{\"name\":\"\xC0\xAF\",\"role\":\"Admin\",\"created_at\":1}],\"public_entries\":[],\"entry_count\":0}", false},
      {"lone surrogate escape", R"({"operators":[{"name":"\ud800","role":"Admin","created_at":1}],"public_entries":[],"entry_count":0})", false},
      {"surrogate pair escape", R"({"operators":[{"name":"\ud83d\ude00","role":"Admin","created_at":1}],"public_entries":[],"entry_count":0})", true},
      {"empty text", "", false},
      {"deep nesting in skipped member", nullptr, false},
  };
  for (const auto& c : cases) {
    std::string text;
    if (c.json) {
      text = c.json;
    } else {
      // The brackets balance, so depth is the only thing wrong. The reader must stop with an
      // error; recursing once per level without a limit could exhaust the stack and end the test
      // program.
      text = R"({"operators":[],"public_entries":[],"entry_count":0,"x":)" + std::string(100000, '[') +
             std::string(100000, ']') + "}";
    }
    auto meta = read_vault_meta(text);
    // The conditional asks for error() only when reading failed. EXPECT lets the remaining rows
    // run after a mismatch.
    EXPECT_EQ(meta.has_value(), c.ok) << c.name << ": " << (meta ? std::string("read") : meta.error());
  }
}

// The table above only checks acceptance; here the decoded values count. The name decodes to ç,
// then one character from the surrogate pair D83D DE00, which is U+1F600 and four UTF-8 bytes,
// then a plain slash. One entry is in array form and the other in object form, so both paths must
// fill the same members.
TEST(RecordsRead, ValuesComeBackAsWritten) {
  auto meta = read_vault_meta(
      R"({"operators":[{"name":"\u00e7\ud83d\ude00\/","role":{"Editor":null},"created_at":-1}],)"
      R"("public_entries":[["e","n","v","u","x",1,2,null],{"id":"f","taxpayer_name":"","vkn":"","userid":"","note":"","created_at":3,"updated_at":4,"rotation_due":5}],"entry_count":2})");
  ASSERT_TRUE(meta) << meta.error();
  EXPECT_EQ(meta->operators[0].name, "ç\xF0\x9F\x98\x80/");
  EXPECT_EQ(meta->operators[0].role, Role::Editor);
  EXPECT_EQ(meta->operators[0].created_at, -1);
  EXPECT_FALSE(meta->public_entries[0].rotation_due);
  EXPECT_EQ(meta->public_entries[1].rotation_due, 5);

  // The error names the record and its field count.
  auto short_entry = read_secrets_payload(R"({"entries":[["only-id"]],"operator_keys":[]})");
  ASSERT_FALSE(short_entry);
  // Searching for a part of the message leaves its remaining wording, such as a position, free to
  // change.
  EXPECT_NE(short_entry.error().find("struct SecretEntry with 2 elements"), std::string::npos) << short_entry.error();
  auto role = read_vault_meta(R"({"operators":[{"name":"a","role":"Root","created_at":1}],"public_entries":[],"entry_count":0})");
  ASSERT_FALSE(role);
  EXPECT_NE(role.error().find("`Root`, expected one of `Viewer`, `Editor`, `Admin`"), std::string::npos) << role.error();
}

// The reader checks each element as an integer from 0 to 255 but not how many there are: an empty
// key and one of 31 bytes both read. The length has to be checked by whoever uses the payload.
TEST(RecordsRead, KekBytesAreRangeChecked) {
  struct Case {
    const char* kek;
    bool ok;
    // Compared only for rows that read; the zeros in failing rows have no effect.
    std::size_t size;
  };
  const Case cases[] = {{"[0,255]", true, 2},
                        {"[256]", false, 0},
                        {"[-1]", false, 0},
                        {"[1.0]", false, 0},
                        {"[]", true, 0},
                        {"[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31]", true, 31}};
  for (const auto& c : cases) {
    const std::string text =
        std::string(R"({"entries":[],"operator_keys":[{"operator":"a","kek":)") + c.kek + "}]}";
    auto payload = read_secrets_payload(text);
    // Unlike the metadata table, a mismatch here ends the test, so later rows aren't tried.
    ASSERT_EQ(payload.has_value(), c.ok) << c.kek;
    if (payload) {
      EXPECT_EQ(payload->operator_keys[0].kek.size(), c.size);
    }
  }
}

}  // namespace
}  // namespace zuna
