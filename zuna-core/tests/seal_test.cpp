/*
 * Tests sealing a session into a vault file, validating that file without keys, and opening its
 * two encrypted sections. A helper builds one consistent session, and the tests seal it, damage a
 * copy of the session, file or payload, and check which error results. Data goes from session to
 * file to text and back, then through decryption to the records. Validation sees only the file's
 * structure and bound data, while opening the secrets also checks the decrypted payload. Errors
 * are compared by value, so a wrong key and an inconsistent file must stay distinct.
 */
#include <gtest/gtest.h>

#include <functional>

#include "zuna/seal.hpp"

namespace zuna {
namespace {

struct Member {
  const char* name;
  Role role;
};

// The order matters: tests below address shares by position. In meta_shares 0 is the Admin, 1 the
// Editor and 2 the Viewer; shares holds only the first two, as a Viewer gets no secrets share.
const Member kMembers[] = {{"yönetici", Role::Admin}, {"yetkili", Role::Editor}, {"asistan", Role::Viewer}};

// A session of three operators and two entries, each share wrapped under the
// operator's own random key-encryption key (no derivation needed here).
Session make_session(std::uint64_t share_revision = 1) {
  Session s;
  s.meta_key = random_key_32();
  s.secrets_key = random_key_32();
  // One set of parameters serves all the shares, at the lowest iteration count.
  const KdfParams params = new_kdf_params(kMinIterations);
  for (const auto& m : kMembers) {
    const Key32 kek = random_key_32();
    s.meta.operators.push_back({m.name, m.role, 100});
    // Name, role and revision are wrapped along with the key, so later edits to those fields can
    // be noticed. The revision defaults to 1 and files are sealed at 2 or 5, which is fine because
    // a share may be older than its file.
    s.meta_shares.push_back(*wrap_key_share(s.meta_key, kek, m.name, m.role, params, share_revision, 100));
    if (holds_secrets(m.role)) {
      // The same operator key wraps both section keys, giving an Admin or Editor two shares under
      // one name.
      s.shares.push_back(*wrap_key_share(*s.secrets_key, kek, m.name, m.role, params, share_revision, 100));
    }
    // Kept for every operator, the Viewer included: the secrets payload must list a key for each
    // of them, or opening it is refused.
    s.operator_keys.push_back({m.name, SecretBytes(kek.span())});
  }
  s.meta.public_entries.push_back({"e1", "Öz Ticaret", "1234567890", "u1", "not", 1, 2, std::nullopt});
  s.meta.public_entries.push_back({"e2", "Şen Ltd", "10000000078", "u2", "", 3, 4, 99});
  s.meta.entry_count = 2;
  // Matches the public entries by id and number. Tests that need a mismatch change one side
  // afterwards.
  s.secret_entries = std::vector<SecretEntry>{{"e1", "şifre-1"}, {"e2", "p\"2"}};
  s.operator_name = "yönetici";
  s.role = Role::Admin;
  return s;
}

// A view without a copy, so the bytes must outlive it.
std::string_view as_text(const SecretBytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// Follows one file the whole way: seal, validate, write as text, read, validate again, decrypt
// both sections. Writing the re-read file must give identical text, so nothing may be lost or
// reordered on the way.
TEST(Seal, RoundTripThroughTextAndBothSections) {
  const Session session = make_session();
  auto file = seal_vault(session, kMinIterations, 5);
  ASSERT_TRUE(file) << file.error().message();
  ASSERT_TRUE(validate_vault_file(*file));
  const std::string text = serialize_vault_file(*file);
  auto back = deserialize_vault_file(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, *file);
  EXPECT_EQ(serialize_vault_file(*back), text);
  ASSERT_TRUE(validate_vault_file(*back));

  // The revision, format and section name must be the ones used at sealing, as they are bound to
  // the ciphertext.
  auto meta = decrypt_domain(session.meta_key, back->revision, back->format, back->metadata, "meta");
  ASSERT_TRUE(meta);
  // This count comes from the decryption result, beside the plaintext; the one inside the JSON is
  // covered by the record comparison below.
  EXPECT_EQ(meta->entry_count, 2u);
  auto read_meta = read_vault_meta(as_text(meta->plaintext));
  ASSERT_TRUE(read_meta);
  EXPECT_EQ(*read_meta, session.meta);
  auto secrets = open_secrets(*session.secrets_key, *back);
  ASSERT_TRUE(secrets) << secrets.error().message();
  EXPECT_EQ(secrets->entries, *session.secret_entries);
  EXPECT_EQ(secrets->operator_keys, session.operator_keys);

  // Sealing reads the session only, and two seals share nothing random.
  auto second = seal_vault(session, kMinIterations, 5);
  ASSERT_TRUE(second);
  EXPECT_NE(second->metadata.kdf.salt, file->metadata.kdf.salt);
  // Within one file both sections carry the same derivation parameters, salt included, but have
  // separate nonces. A second seal draws a new salt and new nonces. The key shares are carried
  // over unchanged, so sealing again needs no operator's password.
  EXPECT_EQ(file->metadata.kdf, file->secrets->kdf);
  EXPECT_NE(second->metadata.nonce, file->metadata.nonce);
  EXPECT_NE(file->metadata.nonce, file->secrets->nonce);
  EXPECT_NE(second->metadata.ciphertext, file->metadata.ciphertext);
  EXPECT_EQ(second->meta_shares, session.meta_shares);
}

// Sealing refuses a session that contradicts itself instead of writing a bad file. The stored
// count must equal the list, and the secrets key and the secret entries must be both present or
// both absent.
TEST(Seal, InconsistentSessionsAreRefused) {
  Session counted = make_session();
  counted.meta.entry_count = 3;
  EXPECT_EQ(seal_vault(counted, kMinIterations, 2).error(), VaultError::tampered());

  Session key_only = make_session();
  key_only.secret_entries.reset();
  EXPECT_EQ(seal_vault(key_only, kMinIterations, 2).error(), VaultError::tampered());

  Session entries_only = make_session();
  entries_only.secrets_key.reset();
  EXPECT_EQ(seal_vault(entries_only, kMinIterations, 2).error(), VaultError::tampered());

  // With both absent sealing succeeds and the file simply has no secrets section.
  Session viewer_only = make_session();
  viewer_only.secrets_key.reset();
  viewer_only.secret_entries.reset();
  auto file = seal_vault(viewer_only, kMinIterations, 2);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->secrets);

  Session too_many = make_session();
  too_many.meta.public_entries.resize(1001);
  // Raised together with the list, so the two agree and the refusal isn't due to this count.
  too_many.meta.entry_count = 1001;
  EXPECT_EQ(seal_vault(too_many, kMinIterations, 2).error(), VaultError::tampered());
}

// Each case changes a valid file; the first broken rule decides.
struct Mutation {
  const char* name;
  // Gets the session too, because adding a share means wrapping its metadata key.
  std::function<void(VaultFileV2&, const Session&)> change;
  std::optional<VaultError> expected;  // none: still valid
};

// The random wrapping key is dropped at once, so nobody could open this share. That is enough
// here, since validation has no keys and looks only at sizes, names, roles, revisions and bound
// data. For the same reason it can stand in for a secrets share although it wraps the metadata
// key.
KeyShare extra_share(const Session& s, const char* name, Role role, std::uint64_t revision = 1) {
  return *wrap_key_share(s.meta_key, random_key_32(), name, role, new_kdf_params(kMinIterations), revision, 1);
}

// The format is checked first: format 3 gives its own message even when the shares are broken too.
// After that every fault gives the same error. Each section's bound data must agree with the
// file's revision and its own name, so raising the revision from 5 to 6 alone is noticed. Share
// names are unique per list, each secrets share needs a metadata share with the same name and
// role, and an Admin can't lack a secrets share.
TEST(Validate, MalformedFileFamilies) {
  const auto tampered = VaultError::tampered();
  const Mutation cases[] = {
      {"untouched", [](VaultFileV2&, const Session&) {}, std::nullopt},
      {"format 3", [](VaultFileV2& f, const Session&) { f.format = 3; },
       VaultError::invalid_format("zuna dosyası biçimi 3 desteklenmiyor; eski zuna dosyasını yedekten kurun")},
      {"format 3 with broken shares", [](VaultFileV2& f, const Session&) { f.format = 3; f.meta_shares.clear(); },
       VaultError::invalid_format("zuna dosyası biçimi 3 desteklenmiyor; eski zuna dosyasını yedekten kurun")},
      {"no meta share", [](VaultFileV2& f, const Session&) { f.meta_shares.clear(); }, tampered},
      {"33 meta shares",
       [](VaultFileV2& f, const Session& s) {
         // Three shares from the session plus 30 make 33, one over the limit.
         for (int i = 0; i < 30; ++i) f.meta_shares.push_back(extra_share(s, ("v" + std::to_string(i)).c_str(), Role::Viewer));
       },
       tampered},
      {"32 meta shares",
       [](VaultFileV2& f, const Session& s) {
         // Three plus 29 make 32, the largest number still accepted.
         for (int i = 0; i < 29; ++i) f.meta_shares.push_back(extra_share(s, ("v" + std::to_string(i)).c_str(), Role::Viewer));
       },
       std::nullopt},
      {"33 shares",
       [](VaultFileV2& f, const Session& s) {
         // The session has two secrets shares, so 31 more are needed to reach 33.
         for (int i = 0; i < 31; ++i) f.shares.push_back(extra_share(s, ("e" + std::to_string(i)).c_str(), Role::Editor));
       },
       tampered},
      {"secrets while no shares", [](VaultFileV2& f, const Session&) { f.shares.clear(); }, tampered},
      {"no secrets while shares", [](VaultFileV2& f, const Session&) { f.secrets.reset(); }, tampered},
      {"hand-edited revision", [](VaultFileV2& f, const Session&) { f.revision += 1; }, tampered},
      {"meta count 1001 in aad",
       [](VaultFileV2& f, const Session&) { f.metadata.aad = domain_aad(2, f.revision, "meta", 1001); }, tampered},
      {"meta aad of the secrets section",
       [](VaultFileV2& f, const Session&) { f.metadata.aad = f.secrets->aad; }, tampered},
      {"meta salt of 15 bytes", [](VaultFileV2& f, const Session&) { f.metadata.kdf.salt.pop_back(); }, tampered},
      {"meta iterations 99999", [](VaultFileV2& f, const Session&) { f.metadata.kdf.iterations = 99999; }, tampered},
      {"meta nonce of 11 bytes", [](VaultFileV2& f, const Session&) { f.metadata.nonce.pop_back(); }, tampered},
      {"meta ciphertext of 16 bytes",
       [](VaultFileV2& f, const Session&) { f.metadata.ciphertext.resize(16); }, tampered},
      {"secrets algorithm in lower case",
       [](VaultFileV2& f, const Session&) { f.secrets->kdf.algorithm = "pbkdf2-hmac-sha256"; }, tampered},
      {"secrets aad too short", [](VaultFileV2& f, const Session&) { f.secrets->aad.resize(3); }, tampered},
      {"secrets aad names meta",
       [](VaultFileV2& f, const Session&) { f.secrets->aad = domain_aad(2, f.revision, "meta", 2); }, tampered},
      {"share at the file's revision",
       [](VaultFileV2& f, const Session& s) { f.meta_shares.push_back(extra_share(s, "yeni", Role::Viewer, f.revision)); },
       std::nullopt},
      {"share past the file's revision",
       [](VaultFileV2& f, const Session& s) { f.meta_shares.push_back(extra_share(s, "yeni", Role::Viewer, f.revision + 1)); },
       tampered},
      {"share wrapped of 47 bytes", [](VaultFileV2& f, const Session&) { f.meta_shares[1].wrapped.pop_back(); }, tampered},
      {"share naming another operator in its aad",
       [](VaultFileV2& f, const Session&) { f.meta_shares[1].aad = f.meta_shares[0].aad; }, tampered},
      {"Viewer share among the secrets shares",
       [](VaultFileV2& f, const Session&) {
         // Position 2 is the Viewer, whose role may not appear in this list.
         f.shares.push_back(f.meta_shares[2]);
       },
       tampered},
      {"secrets share without a meta share",
       [](VaultFileV2& f, const Session& s) { f.shares.push_back(extra_share(s, "yabancı", Role::Editor)); }, tampered},
      {"secrets share with another role", [](VaultFileV2& f, const Session&) { f.shares[1].role = Role::Admin; }, tampered},
      {"Admin without a secrets share", [](VaultFileV2& f, const Session&) { f.shares.erase(f.shares.begin()); }, tampered},
      {"two meta shares with one name",
       [](VaultFileV2& f, const Session&) { f.meta_shares.push_back(f.meta_shares[2]); }, tampered},
      {"two secrets shares with one name", [](VaultFileV2& f, const Session&) { f.shares.push_back(f.shares[1]); }, tampered},
  };
  const Session session = make_session();
  const VaultFileV2 base = *seal_vault(session, kMinIterations, 5);
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so changes don't add up and the sealing is done once.
    VaultFileV2 file = base;
    c.change(file, session);
    const Status status = validate_vault_file(file);
    if (c.expected) {
      // Must stop the test on failure, because a status that succeeded has no error to read on the
      // next line.
      ASSERT_FALSE(status) << c.name;
      EXPECT_EQ(status.error(), *c.expected) << c.name;
    } else {
      EXPECT_TRUE(status) << c.name << ": " << status.error().message();
    }
  }
}

TEST(OpenSecrets, PayloadMustMatchItsFile) {
  const Session session = make_session();
  const VaultFileV2 base = *seal_vault(session, kMinIterations, 5);
  const Key32& key = *session.secrets_key;
  // Replaces only the secrets section, sealed with the right key, parameters and revision.
  // Decryption therefore succeeds, and a refusal must come from the payload's content.
  auto with_payload = [&](std::vector<SecretEntry> entries, std::vector<OperatorKey> keys) {
    VaultFileV2 f = base;
    f.secrets = *seal_secrets(key, base.metadata.kdf, entries, keys, base.revision);
    return f;
  };
  const auto& entries = *session.secret_entries;
  auto keys = session.operator_keys;

  auto missing = keys;
  // Drops the Viewer's key, leaving two keys for three operators.
  missing.pop_back();
  EXPECT_EQ(open_secrets(key, with_payload(entries, missing)).error(), VaultError::tampered());
  auto twice = keys;
  // From Admin, Editor, Viewer these steps make Admin, Editor, Admin, then add a fourth Admin and
  // remove the Editor. The result is three keys with one name: the number is right, so only a
  // comparison of names can refuse it.
  twice[2] = twice[0];
  twice.push_back(twice[0]);
  twice.erase(twice.begin() + 1);
  EXPECT_EQ(open_secrets(key, with_payload(entries, twice)).error(), VaultError::tampered());
  auto short_kek = keys;
  // A key of 31 bytes passes the JSON reader, so opening the secrets has to check the length
  // itself.
  short_kek[1].kek.resize(31);
  EXPECT_EQ(open_secrets(key, with_payload(entries, short_kek)).error(), VaultError::tampered());

  // A section whose entries differ from the count bound to it.
  VaultFileV2 miscounted = base;
  SecretString text;
  write_secrets_payload(std::span<const SecretEntry>(entries).first(1), keys, text);
  // Encrypts directly so the bound count can be given as 2 while the payload holds one entry;
  // seal_secrets takes the entries and no separate count.
  miscounted.secrets = *encrypt_domain(key, base.metadata.kdf, "secrets", 2, base.revision, text.bytes());
  EXPECT_EQ(open_secrets(key, miscounted).error(), VaultError::tampered());

  VaultFileV2 garbage = base;
  const std::string_view not_json = "{\"entries\":[]} trailing";
  // Encrypted correctly, so the text decrypts and then fails to read. It is wrong twice, with
  // operator_keys absent and words after the object, and the reading error is reported as
  // tampering.
  garbage.secrets = *encrypt_domain(key, base.metadata.kdf, "secrets", 0, base.revision,
                                    {reinterpret_cast<const std::uint8_t*>(not_json.data()), not_json.size()});
  EXPECT_EQ(open_secrets(key, garbage).error(), VaultError::tampered());

  // A key that doesn't fit gives wrong_password, unlike the payload faults above.
  EXPECT_EQ(open_secrets(random_key_32(), base).error(), VaultError::wrong_password());
  VaultFileV2 none = base;
  none.secrets.reset();
  EXPECT_EQ(open_secrets(key, none).error(), VaultError::tampered());

  // Decryption binds the revision and the section name.
  EXPECT_EQ(decrypt_domain(session.meta_key, base.revision, 2, base.metadata, "meta").has_value(), true);
  // A different revision or section name is reported as tampering, even though the key is right.
  EXPECT_EQ(decrypt_domain(session.meta_key, base.revision + 1, 2, base.metadata, "meta").error(), VaultError::tampered());
  EXPECT_EQ(decrypt_domain(session.meta_key, base.revision, 2, base.metadata, "secrets").error(), VaultError::tampered());
  VaultFileV2 flipped = base;
  // Flips one bit and keeps the length. Damaged ciphertext can't be told from a wrong key, so the
  // expected error is wrong_password.
  flipped.metadata.ciphertext[3] ^= 1;
  EXPECT_EQ(decrypt_domain(session.meta_key, base.revision, 2, flipped.metadata, "meta").error(),
            VaultError::wrong_password());
}

}  // namespace
}  // namespace zuna
