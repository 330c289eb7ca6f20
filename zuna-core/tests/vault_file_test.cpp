/*
 * Pins the JSON form of the vault file in both directions. The writer is compared byte for byte
 * with a stored data file, and the reader gets that same text with one piece changed at a time.
 * Nothing here derives keys or decrypts, so the salts and ciphertexts are just short number lists.
 * The reader checks shape and number ranges only, which is why some files that read here still
 * carry unusual values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zuna/vault_file.hpp"

namespace zuna {
namespace {

// Binary mode keeps line ends untranslated, which the byte comparison needs. A file that cannot be
// opened gives an empty string, so the comparison then fails.
std::string read_data_file(const char* name) {
  std::ifstream in(std::string(ZUNA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

KdfParams kdf() { return KdfParams{"PBKDF2-HMAC-SHA256", "SHA256", 600000, {1, 2}}; }

// Small values chosen for their edges: a name with a quote and a non-ASCII letter, empty lists,
// the byte 255, a negative time, no secrets section and an empty shares list. The stored data file
// mirrors them, so changing one means changing the other.
VaultFileV2 layout_file() {
  VaultFileV2 f;
  f.format = 2;
  f.revision = 3;
  f.metadata = Domain{kdf(), {0}, {}, {255, 16}};
  KeyShare share{"Gül\"x", kdf(), {9}, {}, {10, 200}, Role::Admin, -5};
  f.meta_shares.push_back(share);
  return f;
}

TEST(VaultFileWrite, ExactLayout) {
  const std::string text = serialize_vault_file(layout_file());
  EXPECT_EQ(text, read_data_file("vault_file_layout.json"));
  EXPECT_EQ(text.find('\t'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '}');
}

TEST(VaultFileWrite, SecretsSectionAndSharesLists) {
  VaultFileV2 f = layout_file();
  f.secrets = Domain{kdf(), {1}, {2}, {3}};
  f.shares.push_back(f.meta_shares[0]);
  f.shares[0].role = Role::Editor;
  // push_back may take an element of its own vector, even when it has to reallocate.
  f.meta_shares.push_back(f.meta_shares[0]);
  const std::string text = serialize_vault_file(f);
  // Members of a share in a list stand at six spaces, its salt numbers at ten.
  EXPECT_NE(text.find("\n  \"secrets\": {\n    \"kdf\": {\n"), std::string::npos);
  EXPECT_NE(text.find("\n  ],\n  \"shares\": [\n    {\n      \"operator\": "), std::string::npos);
  EXPECT_NE(text.find("\n    },\n    {\n      \"operator\""), std::string::npos);
  EXPECT_NE(text.find("\"salt\": [\n          1,\n          2\n        ]"), std::string::npos);
  EXPECT_NE(text.find("\"role\": \"Editor\""), std::string::npos);
  auto back = deserialize_vault_file(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, f);
  // Writing the value that was read must give the same text, so loading and saving alone never
  // alters a file.
  EXPECT_EQ(serialize_vault_file(*back), text);
}

TEST(VaultFileRead, AcceptedAndRefusedForms) {
  const std::string good = read_data_file("vault_file_layout.json");
  // Changes the first match only, which for the kdf patterns is the one in metadata. The patterns
  // include the indentation, so they depend on the exact layout of the data file; a pattern that
  // is not found is reported, and the replace call then throws.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string t = good;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    t.replace(at, from.size(), to);
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  const std::string kdf_array = R"(["PBKDF2-HMAC-SHA256","SHA256",600000,[1,2]])";
  // Numbers must be integers within their type: 256 does not fit a salt byte, 4294967296 is 2^32,
  // and 6e5 is refused although it equals 600000. Records may also be arrays in member order. An
  // object may leave out secrets, but an array must hold its null, because later elements are
  // found by position.
  const Case cases[] = {
      {"as written", good, true},
      {"without secrets member", replaced("  \"secrets\": null,\n", ""), true},
      {"role as one-member object", replaced("\"role\": \"Admin\"", "\"role\": {\"Editor\": null}"), true},
      {"salt number 256", replaced("        1,\n        2\n      ]", "        256,\n        2\n      ]"), false},
      {"salt of one number reads", replaced("        1,\n        2\n      ]", "        1\n      ]"), true},
      {"format 3 reads", replaced("\"format\": 2", "\"format\": 3"), true},
      {"format past u32", replaced("\"format\": 2", "\"format\": 4294967296"), false},
      {"revision at u64 max", replaced("\"revision\": 3", "\"revision\": 18446744073709551615"), true},
      {"revision past u64", replaced("\"revision\": 3", "\"revision\": 18446744073709551616"), false},
      {"iterations as float", replaced("\"iterations\": 600000,\n      \"salt\"", "\"iterations\": 6e5,\n      \"salt\""), false},
      {"kdf in array form", replaced("\"kdf\": {\n      \"algorithm\": \"PBKDF2-HMAC-SHA256\",\n      \"hash\": \"SHA256\",\n      \"iterations\": 600000,\n      \"salt\": [\n        1,\n        2\n      ]\n    }", "\"kdf\": " + kdf_array), true},
      {"kdf array of three", replaced("\"kdf\": {\n      \"algorithm\": \"PBKDF2-HMAC-SHA256\",\n      \"hash\": \"SHA256\",\n      \"iterations\": 600000,\n      \"salt\": [\n        1,\n        2\n      ]\n    }", R"("kdf": ["PBKDF2-HMAC-SHA256","SHA256",600000])"), false},
      {"duplicate revision", replaced("\"revision\": 3,", "\"revision\": 3,\n  \"revision\": 4,"), false},
      {"unknown member", replaced("\"revision\": 3,", "\"revision\": 3,\n  \"comment\": [{\"a\": null}],"), true},
      {"missing shares", replaced(",\n  \"shares\": []", ""), false},
      {"text after", good + " x", false},
      {"line feed after", good + "\n", true},
      {"byte-order mark", "\xEF\xBB\xBF" + good, false},
      {"top level as array with null secrets",
       "[2,3,[" + kdf_array + ",[0],[],[255,16]],null,[],[]]", true},
      {"top level array without secrets", "[2,3,[" + kdf_array + ",[0],[],[255,16]],[],[]]", false},
      {"share created_at as string", replaced("\"created_at\": -5", "\"created_at\": \"-5\""), false},
  };
  for (const auto& c : cases) {
    auto f = deserialize_vault_file(c.text);
    EXPECT_EQ(f.has_value(), c.ok) << c.name << ": " << (f ? std::string("read") : f.error());
  }
  // An ok result does not show what was read, so the two lenient forms are looked at again here: a
  // missing secrets member leaves the section unset, and the object form gives the named role.
  auto no_secrets = deserialize_vault_file(replaced("  \"secrets\": null,\n", ""));
  ASSERT_TRUE(no_secrets);
  EXPECT_FALSE(no_secrets->secrets);
  auto object_role = deserialize_vault_file(replaced("\"role\": \"Admin\"", "\"role\": {\"Editor\": null}"));
  ASSERT_TRUE(object_role);
  EXPECT_EQ(object_role->meta_shares[0].role, Role::Editor);
}

}  // namespace
}  // namespace zuna
