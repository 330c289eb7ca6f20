/*
 * Exercises adding, removing, rotating and listing operators and exporting a backup. A typical
 * test signs in as one member of the fixture's team, copies the vault as `before`, runs an
 * operation with the persist callback `keep`, and compares shares, keys and revisions with the
 * copy. It then unlocks the resulting file with real passwords, since matching fields alone would
 * not prove that the keys fit. Calls that must fail are rows of one table run by a single
 * parameterised test, and password rotation is repeated for each member. The team is Ayşe the
 * Admin, Berk the Editor and Cem the Viewer, in that stored order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vault_fixture.hpp"
#include "zuna/share_lookup.hpp"

namespace zuna::testing {
namespace {

constexpr std::string_view kNewPassword = "yepyeni-parola";

class Operators : public VaultOperationTest {
 protected:
  // A fixed time lets the tests compare created_at exactly.
  Operators() { clock.set_unix_seconds(1800000000); }
};

std::vector<std::string> names_of(const std::vector<Operator>& operators) {
  std::vector<std::string> names;
  for (const Operator& op : operators) names.emplace_back(op.name.view());
  return names;
}

// The reference points into the vector passed in and is valid as long as that vector is unchanged.
// A missing share aborts because there is nothing to refer to, and the ASSERT macros cannot be
// used in a function that returns a value; ADD_FAILURE names the operator first.
const KeyShare& share_of(const std::vector<KeyShare>& shares, std::string_view name) {
  const KeyShare* share = find_share_for(shares, name);
  if (share == nullptr) {
    ADD_FAILURE() << "no share for " << name;
    std::abort();
  }
  return *share;
}

// Same contract as share_of, for the wrapping keys held in the session.
const OperatorKey& key_of(const Session& session, std::string_view name) {
  const auto position = operator_key_position_for(session.operator_keys, name);
  if (!position) {
    ADD_FAILURE() << "no operator key for " << name;
    std::abort();
  }
  return session.operator_keys[*position];
}

// Viewers with valid shares under random key-encryption keys, until the
// session has `count` operators.
void fill_operators_to(Session& session, std::size_t count) {
  // One parameter set serves all the fillers, and since their keys are random nothing is derived
  // from a password, which keeps filling fast.
  const KdfParams params = new_kdf_params(kMinIterations);
  // Starts at the current size, so names do not collide with earlier fillers: from the team of
  // three up to 31 it adds "asistan-3" to "asistan-30".
  for (std::size_t i = session.meta.operators.size(); i < count; ++i) {
    const std::string name = "asistan-" + std::to_string(i);
    const Key32 kek = random_key_32();
    session.meta.operators.push_back({SecretString(name), Role::Viewer, 0});
    // No secrets share is added, because a Viewer has none. The session alone changes here; the
    // file follows when the next operation commits.
    session.meta_shares.push_back(must(wrap_key_share(session.meta_key, kek, name, Role::Viewer, params, 1, 0)));
    session.operator_keys.push_back({SecretString(name), SecretBytes(kek.span())});
  }
}

// The share `name` held in the old file, put back into the new one: what a
// removed operator could try with a copy of an earlier file.
Result<Role> unlock_with_old_share(const VaultFileV2& new_file, const VaultFileV2& old_file,
                                   const Member& member) {
  // The file is validated before the old share goes in, so what is tested is the unlock and not
  // validate_vault_file. The old share still opens with the old password, but yields a section key
  // that the new metadata was not encrypted with.
  Vault grafted = must(open_locked_vault(new_file));
  grafted.file.meta_shares.push_back(share_of(old_file.meta_shares, member.name));
  return unlock_vault(grafted, member.name, member.password);
}

TEST_F(Operators, AddedOperatorsUnlockWithTheirRoles) {
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  // The spaces around the name are trimmed before it is stored, as the list below shows.
  ASSERT_TRUE(add_operator(vault, "  Deniz ", "deniz-parolası", Role::Editor, keep));
  ASSERT_TRUE(add_operator(vault, "Ece", "ece-parolası", Role::Viewer, keep));
  const std::uint64_t revision = before.file.revision;
  const Session& s = *vault.session;

  EXPECT_EQ(names_of(s.meta.operators), (std::vector<std::string>{"Ayşe", "Berk", "Cem", "Deniz", "Ece"}));
  EXPECT_EQ(s.meta.operators[3], (Operator{"Deniz", Role::Editor, 1800000000}));
  const KeyShare& deniz_meta = share_of(s.meta_shares, "Deniz");
  const KeyShare& deniz_secrets = share_of(s.shares, "Deniz");
  EXPECT_EQ(share_revision(deniz_meta), revision + 1);
  EXPECT_EQ(share_revision(deniz_secrets), revision + 1);
  EXPECT_EQ(deniz_meta.created_at, 1800000000);
  // Equal parameters in both shares mean one derivation serves both.
  EXPECT_EQ(deniz_meta.kdf, deniz_secrets.kdf);
  EXPECT_EQ(deniz_meta.kdf.iterations, kMinIterations);
  // The session must hold the very key the password derives to, or a later rewrap would lock Deniz
  // out.
  EXPECT_TRUE(key_of(s, "Deniz").kek == SecretBytes(must(pbkdf2_hmac_sha256(bytes_of("deniz-parolası"),
                                                                            deniz_meta.kdf)).span()));
  // Each add commits once, so the second operator's share binds the revision after the first
  // one's.
  EXPECT_EQ(share_revision(share_of(s.meta_shares, "Ece")), revision + 2);
  // A Viewer gets a meta share alone.
  EXPECT_FALSE(share_exists_for(s.shares, "Ece"));
  // Adding an operator does not renew the section keys, so existing shares stay as they were, with
  // their older revisions.
  EXPECT_EQ(share_of(s.meta_shares, "Ayşe"), share_of(before.file.meta_shares, "Ayşe"));
  EXPECT_TRUE(s.meta_key == before.session->meta_key);

  EXPECT_TRUE(validate_vault_file(vault.file));
  EXPECT_EQ(unlock_file(vault.file, "Deniz", "deniz-parolası"), Role::Editor);
  EXPECT_EQ(unlock_file(vault.file, "Ece", "ece-parolası"), Role::Viewer);
}

TEST_F(Operators, NamesCompareByteForByteAfterTrimming) {
  Vault vault = as(Role::Admin);
  // No-break space and tab count as white space, so this is "Berk" again.
  EXPECT_EQ(error_of(add_operator(vault, "\u00a0Berk\t", "yeterli-parola", Role::Viewer, keep)),
            VaultError::already_exists());
  // No case folding: "berk" differs in its first byte and becomes a separate operator, while
  // "BERK" below matches neither.
  EXPECT_TRUE(add_operator(vault, "berk", "yeterli-parola", Role::Viewer, keep));
  EXPECT_EQ(error_of(rotate_operator(vault, "BERK", kNewPassword, keep)), VaultError::operator_not_found());
  EXPECT_EQ(error_of(remove_operator(vault, "BERK", keep)), VaultError::operator_not_found());
  EXPECT_EQ(names_of(must(list_operators(vault))), (std::vector<std::string>{"Ayşe", "Berk", "Cem", "berk"}));
}

TEST_F(Operators, ThirtySecondOperatorIsTheLast) {
  Vault vault = as(Role::Admin);
  // With 31 in the session, the first add makes 32 and passes; the second is refused and reports
  // 33, the size the list would have had.
  fill_operators_to(*vault.session, 31);
  ASSERT_TRUE(add_operator(vault, "Son", "yeterli-parola", Role::Editor, keep));
  EXPECT_EQ(vault.session->meta.operators.size(), 32u);
  EXPECT_TRUE(validate_vault_file(vault.file));
  EXPECT_EQ(error_of(add_operator(vault, "Fazla", "yeterli-parola", Role::Viewer, keep)),
            VaultError::limit_exceeded("operators", 32, 33));
}

// One failing call: who is signed in, how the vault is altered first, what is run and the error it
// must give.
struct ArgumentCase {
  const char* what;
  Role role;
  std::function<void(Vault&)> prepare;
  std::function<Status(Vault&, PersistCallback&)> run;
  VaultError expected;
};
// Found by gtest when it prints the parameter; a failure then shows the description and not the
// bytes of the struct.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.what; }

const auto kAsIs = [](Vault&) {};
// Stands above the table because objects with dynamic initialisation in one source file are set up
// in order of definition, and the table copies this value.
const VaultError kShortPassword = VaultError::invalid_format("parola en az 8 karakter olmalı");

void lock(Vault& v) { lock_vault(v); }
// Leaves a session that still has its role but not the secrets, a state unlock_vault does not
// produce for an Admin or Editor.
void drop_secrets(Vault& v) {
  v.session->secrets_key.reset();
  v.session->secret_entries.reset();
}
template <typename Record>
void erase_named(std::vector<Record>& list, std::string_view name) {
  // Works for key shares and operator keys alike, as both have an operator_name.
  std::erase_if(list, [&](const Record& r) { return r.operator_name.view() == name; });
}
std::function<void(Vault&)> without_meta_share(const char* name) {
  // Captures the bare pointer, which is enough for the string literals used in the table. The file
  // keeps its share; just the session loses it.
  return [=](Vault& v) { erase_named(v.session->meta_shares, name); };
}
std::function<void(Vault&)> without_secrets_share(const char* name) {
  return [=](Vault& v) { erase_named(v.session->shares, name); };
}
std::function<void(Vault&)> without_key(const char* name) {
  return [=](Vault& v) { erase_named(v.session->operator_keys, name); };
}

// The lambda owns copies of name and password, because it runs long after the table row was built.
auto add(std::string name, std::string password, Role role = Role::Editor) {
  return [=](Vault& v, PersistCallback& p) { return add_operator(v, name, password, role, p); };
}
auto rotate(std::string name, std::string password = std::string(kNewPassword)) {
  return [=](Vault& v, PersistCallback& p) { return rotate_operator(v, name, password, p); };
}
auto remove(std::string name) {
  return [=](Vault& v, PersistCallback& p) { return remove_operator(v, name, p); };
}
auto backup(std::string password) {
  // Drops the exported file and keeps the error, so that export fits the same signature as the
  // other operations.
  return [=](Vault& v, PersistCallback&) { return status_of(export_backup(v, password)); };
}

// Many rows break two rules at once, which pins the order of the checks. Add and rotate report a
// short password even on a locked vault, so arguments come before the lock; export reports the
// lock first, then the password. An empty or overlong name wins over a short password, and a
// duplicate name wins over the operator limit. Removing oneself is Forbidden for the last Admin
// but a Conflict while another Admin exists. Keep new rows in this style, because a row with one
// broken rule says nothing about order.
const ArgumentCase kArgumentCases[] = {
    {"add: short password on a locked vault", Role::Admin, lock, add("Deniz", "kısa"), kShortPassword},
    {"add: empty name before short password", Role::Admin, lock, add(" \u3000 ", "kısa"),
     VaultError::invalid_format("operatör adı boş olamaz")},
    {"add: 257-byte name", Role::Admin, kAsIs, add("  " + std::string(257, 'a') + " ", "kısa"),
     VaultError::limit_exceeded("operator", 256, 257)},
    {"add: seven letters in fourteen bytes", Role::Admin, kAsIs, add("Deniz", "ğğğğğğğ"), kShortPassword},
    {"add: name only among the meta shares", Role::Admin,
     [](Vault& v) { v.session->meta.operators[2].name = "Cem2"; }, add("Cem", "yeterli-parola"),
     VaultError::already_exists()},
    {"add: duplicate name before the limit", Role::Admin, [](Vault& v) { fill_operators_to(*v.session, 32); },
     add("Cem", "yeterli-parola"), VaultError::already_exists()},
    {"add: the 33rd operator", Role::Admin, [](Vault& v) { fill_operators_to(*v.session, 32); },
     add("Deniz", "yeterli-parola"), VaultError::limit_exceeded("operators", 32, 33)},
    {"add: an Editor without the secrets key", Role::Admin, drop_secrets, add("Deniz", "yeterli-parola"),
     VaultError::locked()},
    {"rotate: short password on a locked vault", Role::Admin, lock, rotate("Cem", "kısa"), kShortPassword},
    {"rotate: empty name", Role::Admin, kAsIs, rotate("   "), VaultError::operator_not_found()},
    {"rotate: unknown name", Role::Admin, kAsIs, rotate("Deniz"), VaultError::operator_not_found()},
    {"rotate: no meta share", Role::Admin, without_meta_share("Cem"), rotate("Cem"), VaultError::tampered()},
    {"rotate: no secrets share", Role::Admin, without_secrets_share("Berk"), rotate("Berk"),
     VaultError::tampered()},
    {"rotate: no operator key", Role::Admin, without_key("Cem"), rotate("Cem"), VaultError::tampered()},
    {"rotate: an Editor without the secrets key", Role::Admin, drop_secrets, rotate("Berk"),
     VaultError::locked()},
    {"remove: unknown name", Role::Admin, kAsIs, remove("Deniz"), VaultError::operator_not_found()},
    {"remove: the last Admin, oneself", Role::Admin, kAsIs, remove(" Ayşe "), VaultError::forbidden()},
    {"remove: oneself while another Admin exists", Role::Admin,
     [](Vault& v) { v.session->meta.operators[1].role = Role::Admin; }, remove("Ayşe"),
     VaultError::conflict("kendi hesabınızı silemezsiniz; önce kilitlenin")},
    {"remove: no meta share", Role::Admin, without_meta_share("Berk"), remove("Berk"), VaultError::tampered()},
    {"remove: no operator key", Role::Admin, without_key("Berk"), remove("Berk"), VaultError::tampered()},
    {"remove: no secrets share", Role::Admin, without_secrets_share("Berk"), remove("Berk"),
     VaultError::tampered()},
    {"remove: a remaining operator without its key", Role::Admin, without_key("Cem"), remove("Berk"),
     VaultError::tampered()},
    {"remove: a remaining key of 31 bytes", Role::Admin,
     [](Vault& v) {
       const auto position = *operator_key_position_for(v.session->operator_keys, "Ayşe");
       // Removing Cem wraps the new meta key again for those who stay, and Ayşe's wrapping key is
       // now one byte short of 32.
       v.session->operator_keys[position].kek.resize(31);
     },
     remove("Cem"), VaultError::tampered()},
    {"export: short password from a Viewer", Role::Viewer, kAsIs, backup("kısa"), kShortPassword},
    {"export: short password after the idle limit", Role::Admin,
     [](Vault& v) { v.idle_timeout_ms = 0; }, backup("kısa"), VaultError::locked()},
    {"export: a session without its secrets", Role::Admin, drop_secrets, backup("yedek-parolası"),
     VaultError::locked()},
};

class OperatorArguments : public Operators, public ::testing::WithParamInterface<ArgumentCase> {};

// Checks the error, that nothing was persisted and that file and session are as they were.
TEST_P(OperatorArguments, FirstBrokenRuleDecidesAndNothingChanges) {
  const ArgumentCase& c = GetParam();
  Vault vault = as(c.role);
  c.prepare(vault);
  // Copied after prepare, so the comparison is with the altered state and not with the fixture's.
  const Vault before = vault;
  EXPECT_EQ(error_of(c.run(vault, keep)), c.expected);
  EXPECT_EQ(keep.calls, 0);
  EXPECT_EQ(vault.file, before.file);
  // Rows with a locked vault have no session to compare, and the row with an idle timeout of 0
  // loses its session during the call.
  if (vault.session) {
    expect_same_session(*vault.session, *before.session);
  }
}

// gtest takes letters, digits and underscores in a test name and wants each name once, so the
// descriptions are converted and should stay distinct after that.
INSTANTIATE_TEST_SUITE_P(InOrder, OperatorArguments, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return case_name(info.param.what); });

// An Editor knew both section keys, so both must change, and everybody who stays needs shares of
// the new ones.
TEST_F(Operators, RemovingAnEditorReplacesBothSectionKeys) {
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  ASSERT_TRUE(remove_operator(vault, " Berk ", keep));
  const std::uint64_t revision = before.file.revision + 1;
  const Session& s = *vault.session;
  const VaultFileV2& file = vault.file;

  EXPECT_EQ(names_of(s.meta.operators), (std::vector<std::string>{"Ayşe", "Cem"}));
  EXPECT_FALSE(share_exists_for(s.meta_shares, "Berk"));
  EXPECT_FALSE(share_exists_for(s.shares, "Berk"));
  EXPECT_FALSE(operator_key_position_for(s.operator_keys, "Berk"));
  EXPECT_FALSE(s.meta_key == before.session->meta_key);
  EXPECT_FALSE(*s.secrets_key == *before.session->secrets_key);
  for (const auto* list : {&file.meta_shares, &file.shares}) {
    for (const KeyShare& share : *list) {
      // The address of the list tells which old list to compare with.
      const auto& old_list = list == &file.shares ? before.file.shares : before.file.meta_shares;
      const KeyShare& old = share_of(old_list, share.operator_name);
      EXPECT_EQ(share_revision(share), revision) << share.operator_name.view();
      // Unchanged parameters are what let the others keep their passwords: the same password and
      // salt derive the same wrapping key, and just the section key inside the share is new.
      EXPECT_EQ(share.kdf, old.kdf);
      EXPECT_EQ(share.created_at, old.created_at);
    }
  }
  EXPECT_TRUE(validate_vault_file(file));
  // The old keys are tried directly on the new sections; a failed decryption is reported as a
  // wrong password.
  EXPECT_EQ(error_of(open_secrets(*before.session->secrets_key, file)), VaultError::wrong_password());
  EXPECT_EQ(error_of(decrypt_domain(before.session->meta_key, file.revision, file.format, file.metadata, "meta")),
            VaultError::wrong_password());

  EXPECT_EQ(unlock_file(file, kAdmin.name, kAdmin.password), Role::Admin);
  EXPECT_EQ(unlock_file(file, kViewer.name, kViewer.password), Role::Viewer);
  // The new file has no share for Berk, so the lookup fails before the password matters. The next
  // check puts the old share back to get past that lookup.
  EXPECT_EQ(error_of(unlock_file(file, kEditor.name, kEditor.password)), VaultError::operator_not_found());
  EXPECT_EQ(error_of(unlock_with_old_share(file, before.file, kEditor)), VaultError::wrong_password());
  // Unlocking stops at the metadata, so the secrets section is tried separately with the key from
  // the old secrets share.
  const Key32 old_secrets_key = must(unwrap_share(bytes_of(kEditor.password),
                                                  share_of(before.file.shares, kEditor.name), kFormatVersion));
  EXPECT_EQ(error_of(open_secrets(old_secrets_key, file)), VaultError::wrong_password());
}

// A Viewer never held the secrets key, so that key and its shares may stay, older revisions
// included. The meta key was known to Cem and is replaced.
TEST_F(Operators, RemovingAViewerReplacesOnlyTheMetaKey) {
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  ASSERT_TRUE(remove_operator(vault, "Cem", keep));
  const Session& s = *vault.session;
  EXPECT_EQ(vault.file.shares, before.file.shares);
  EXPECT_TRUE(*s.secrets_key == *before.session->secrets_key);
  EXPECT_FALSE(s.meta_key == before.session->meta_key);
  // Contrast with the untouched secrets shares: each remaining meta share was wrapped anew and
  // binds the new revision.
  for (const KeyShare& share : vault.file.meta_shares) EXPECT_EQ(share_revision(share), vault.file.revision);
  EXPECT_EQ(s.operator_keys.size(), 2u);
  EXPECT_EQ(error_of(unlock_with_old_share(vault.file, before.file, kViewer)), VaultError::wrong_password());
  EXPECT_EQ(unlock_file(vault.file, kEditor.name, kEditor.password), Role::Editor);
}

// Every other share of the list is wrapped anew under the new section key,
// with its own parameters, role and creation time, binding `revision`.
void expect_rewrapped_for_others(const std::vector<KeyShare>& shares, const std::vector<KeyShare>& old_shares,
                                 std::string_view rotated, std::uint64_t revision) {
  for (const KeyShare& share : shares) {
    // The rotated operator's own share is left to the caller, since its parameters are expected to
    // change.
    if (share.operator_name == rotated) continue;
    const KeyShare& old = share_of(old_shares, share.operator_name);
    // The rewrap must really have happened: the same wrapped bytes would mean the old section key
    // is still in use.
    EXPECT_NE(share.wrapped, old.wrapped) << share.operator_name.view();
    EXPECT_EQ(share.kdf, old.kdf);
    EXPECT_EQ(share.role, old.role);
    EXPECT_EQ(share.created_at, old.created_at);
    EXPECT_EQ(share_revision(share), revision);
  }
}

// A new password alone would not be enough, because the old one with an old share still gives the
// old meta key. So that key is renewed and the others' shares are wrapped again.
TEST_F(Operators, RotatingAViewerRenewsOnlyTheMetaKey) {
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  ASSERT_TRUE(rotate_operator(vault, " Cem ", kNewPassword, keep));
  const Session& s = *vault.session;
  const KeyShare& old_share = share_of(before.file.meta_shares, "Cem");
  const KeyShare& new_share = share_of(s.meta_shares, "Cem");

  EXPECT_EQ(vault.file.shares, before.file.shares);
  EXPECT_TRUE(*s.secrets_key == *before.session->secrets_key);
  EXPECT_FALSE(s.meta_key == before.session->meta_key);
  expect_rewrapped_for_others(s.meta_shares, before.file.meta_shares, "Cem", vault.file.revision);
  // A fresh salt gives a new wrapping key even if the same password were chosen again.
  EXPECT_NE(new_share.kdf.salt, old_share.kdf.salt);
  EXPECT_NE(new_share.nonce, old_share.nonce);
  EXPECT_EQ(share_revision(new_share), vault.file.revision);
  // Rotation replaces the key and not the operator: creation time and the operator list stay.
  EXPECT_EQ(new_share.created_at, old_share.created_at);
  EXPECT_EQ(s.meta.operators, before.session->meta.operators);
  // The session must hold the new wrapping key, or the next rewrap would bring the old password
  // back for Cem.
  EXPECT_TRUE(key_of(s, "Cem").kek == SecretBytes(must(pbkdf2_hmac_sha256(bytes_of(kNewPassword),
                                                                          new_share.kdf)).span()));

  EXPECT_EQ(unlock_file(vault.file, kViewer.name, kNewPassword), Role::Viewer);
  EXPECT_EQ(error_of(unlock_file(vault.file, kViewer.name, kViewer.password)), VaultError::wrong_password());
}

TEST_F(Operators, RotatingAnEditorRenewsBothSectionKeys) {
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  ASSERT_TRUE(rotate_operator(vault, "Berk", kNewPassword, keep));
  const Session& s = *vault.session;
  const KeyShare& meta_share = share_of(s.meta_shares, "Berk");
  const KeyShare& secrets_share = share_of(s.shares, "Berk");
  // Both new shares come from one set of parameters, as they do when an operator is added.
  EXPECT_EQ(meta_share.kdf, secrets_share.kdf);
  EXPECT_NE(secrets_share.kdf, share_of(before.file.shares, "Berk").kdf);
  EXPECT_EQ(share_revision(secrets_share), vault.file.revision);
  EXPECT_EQ(secrets_share.created_at, share_of(before.file.shares, "Berk").created_at);
  EXPECT_FALSE(s.meta_key == before.session->meta_key);
  EXPECT_FALSE(*s.secrets_key == *before.session->secrets_key);
  expect_rewrapped_for_others(s.meta_shares, before.file.meta_shares, "Berk", vault.file.revision);
  expect_rewrapped_for_others(s.shares, before.file.shares, "Berk", vault.file.revision);

  // Reopened from the file alone, to show that the secrets came through the change of key intact.
  Vault reopened = must(open_locked_vault(vault.file));
  EXPECT_EQ(unlock_vault(reopened, kEditor.name, kNewPassword), Role::Editor);
  EXPECT_EQ(reopened.session->secret_entries, s.secret_entries);
  EXPECT_EQ(error_of(unlock_file(vault.file, kEditor.name, kEditor.password)), VaultError::wrong_password());
}

// Whoever is given a new password, that operator's old password, with the
// shares of the file before the change (a ".bak" or an automatic copy),
// opens nothing of the new file; every other operator still unlocks as before.
class RotatedPasswords : public Operators, public ::testing::WithParamInterface<Member> {};

// Three attempts with the old password: the old section keys used directly, the old shares placed
// in the new file, and the new file as it is. Then the new password and the other members are
// tried, so that a file nobody can open would not pass.
TEST_P(RotatedPasswords, OldPasswordWithOldSharesOpensNothingNew) {
  const Member& rotated = GetParam();
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  ASSERT_TRUE(rotate_operator(vault, rotated.name, kNewPassword, keep));
  const VaultFileV2& file = vault.file;
  ASSERT_TRUE(validate_vault_file(file));

  // Unwrapping the old share must succeed here; the point is that the key it yields is out of
  // date.
  const Key32 old_meta_key = must(unwrap_share(bytes_of(rotated.password),
                                               share_of(before.file.meta_shares, rotated.name), kFormatVersion));
  EXPECT_EQ(error_of(decrypt_domain(old_meta_key, file.revision, file.format, file.metadata, "meta")),
            VaultError::wrong_password());
  if (holds_secrets(rotated.role)) {
    const Key32 old_secrets_key = must(unwrap_share(bytes_of(rotated.password),
                                                    share_of(before.file.shares, rotated.name), kFormatVersion));
    EXPECT_EQ(error_of(open_secrets(old_secrets_key, file)), VaultError::wrong_password());
  }
  // The old shares put in place of the new ones.
  Vault grafted = must(open_locked_vault(file));
  // Replaced in place and not appended, so the lookup by name finds the old share and the number
  // of shares still equals the number of operators.
  std::ranges::replace_if(
      grafted.file.meta_shares, [&](const KeyShare& k) { return k.operator_name == rotated.name; },
      share_of(before.file.meta_shares, rotated.name));
  // A Viewer has no secrets share to put back, and share_of would abort on looking for one.
  if (holds_secrets(rotated.role)) {
    std::ranges::replace_if(
        grafted.file.shares, [&](const KeyShare& k) { return k.operator_name == rotated.name; },
        share_of(before.file.shares, rotated.name));
  }
  EXPECT_EQ(error_of(unlock_vault(grafted, rotated.name, rotated.password)), VaultError::wrong_password());

  EXPECT_EQ(unlock_file(file, rotated.name, kNewPassword), rotated.role);
  EXPECT_EQ(error_of(unlock_file(file, rotated.name, rotated.password)), VaultError::wrong_password());
  for (const Member& other : {kAdmin, kEditor, kViewer}) {
    // The rotated member's old password has just been shown to fail, so it is left out.
    if (std::string_view(other.name) == rotated.name) continue;
    Vault reopened = must(open_locked_vault(file));
    EXPECT_EQ(unlock_vault(reopened, other.name, other.password), other.role) << other.name;
    ASSERT_TRUE(reopened.session) << other.name;
    // Secret entries must be present for the roles that hold secrets and absent for the others,
    // whichever member was rotated.
    EXPECT_EQ(reopened.session->secret_entries.has_value(), holds_secrets(other.role)) << other.name;
    EXPECT_EQ(reopened.session->meta.public_entries, before.session->meta.public_entries);
    if (holds_secrets(other.role)) {
      EXPECT_EQ(reopened.session->secret_entries, before.session->secret_entries);
    }
  }
  // Renewing the secrets key must not hand a share of it to the Viewer, even when the Viewer is
  // the one rotated.
  EXPECT_FALSE(share_exists_for(file.shares, kViewer.name));
}

// The role serves as the name of each run, which works because the three members have different
// roles.
INSTANTIATE_TEST_SUITE_P(EachRole, RotatedPasswords, ::testing::Values(kAdmin, kEditor, kViewer),
                         [](const auto& info) { return std::string(role_name(info.param.role)); });

// Removing oneself is refused, but rotating oneself is allowed: the session stays open under the
// same name and the new password opens the file.
TEST_F(Operators, AnAdminMayGiveItselfANewPassword) {
  Vault vault = as(Role::Admin);
  ASSERT_TRUE(rotate_operator(vault, kAdmin.name, kNewPassword, keep));
  EXPECT_EQ(vault.session->operator_name, "Ayşe");
  EXPECT_EQ(unlock_file(vault.file, kAdmin.name, kNewPassword), Role::Admin);
}

TEST_F(Operators, ListIsACopyInStoredOrder) {
  // Signed in as the Viewer, the lowest role here, which shows that listing needs no more than
  // that.
  Vault vault = as(Role::Viewer);
  const auto listed = must(list_operators(vault));
  EXPECT_EQ(listed, team().admin.session->meta.operators);
  EXPECT_EQ(listed[1].role, Role::Editor);
}

TEST_F(Operators, BackupOpensAsYedekUnderItsOwnKeys) {
  Vault vault = as(Role::Admin);
  // Each added entry commits one revision, and the second character of the id counts up to keep
  // ids distinct: from revision 5 the loop would add "b0" and "b1" and stop at 7. A revision above
  // 1 shows that the backup carries the live number and does not start again.
  for (char id[] = "b0"; vault.file.revision < 7; ++id[1]) {
    ASSERT_TRUE(add_entry(vault, make_entry(id, "Yedeklenen"), "şifre", keep));
  }
  const Vault before = vault;
  // Taken after the loop, whose entries were persisted, so that the export alone is measured
  // below.
  const int persisted = keep.calls;
  // Moved on by 123 seconds, so the creation times in the backup can be told from those of the
  // live operators.
  clock.set_unix_seconds(1800000123);
  const VaultFileV2 backup = must(export_backup(vault, "yedek-parolası"));

  // Exporting hands the file to the caller: the live vault keeps its revision and session, and the
  // persist callback is not called.
  expect_unchanged(vault, before);
  EXPECT_EQ(vault.file.revision, 7u);
  EXPECT_EQ(keep.calls, persisted);
  EXPECT_EQ(backup.format, 2u);
  EXPECT_EQ(backup.revision, 7u);
  // One share in each list, both for "yedek": no live operator's password opens the backup.
  ASSERT_EQ(backup.meta_shares.size(), 1u);
  ASSERT_EQ(backup.shares.size(), 1u);
  for (const KeyShare* share : {&backup.meta_shares[0], &backup.shares[0]}) {
    EXPECT_EQ(share->operator_name, "yedek");
    EXPECT_EQ(share->role, Role::Admin);
    // The shares bind the same revision as the file they are in, although they were created just
    // now.
    EXPECT_EQ(share_revision(*share), 7u);
    EXPECT_EQ(share->created_at, 1800000123);
    EXPECT_EQ(share->kdf.iterations, vault.kdf_iterations);
  }
  EXPECT_TRUE(validate_vault_file(backup));

  // Keys of its own: the live keys open nothing of the backup.
  const Session& live = *vault.session;
  EXPECT_EQ(error_of(decrypt_domain(live.meta_key, backup.revision, backup.format, backup.metadata, "meta")),
            VaultError::wrong_password());
  EXPECT_EQ(error_of(open_secrets(*live.secrets_key, backup)), VaultError::wrong_password());

  // Restoring has no path of its own; a backup opens and unlocks like any other vault file.
  Vault restored = must(open_locked_vault(backup));
  EXPECT_EQ(unlock_vault(restored, "yedek", "yedek-parolası"), Role::Admin);
  const Session& r = *restored.session;
  // The live operators are not carried along, so their names do not appear in the backup, while
  // entries and secrets below are the same.
  EXPECT_EQ(r.meta.operators, (std::vector<Operator>{{"yedek", Role::Admin, 1800000123}}));
  EXPECT_EQ(r.meta.public_entries, live.meta.public_entries);
  EXPECT_EQ(r.secret_entries, live.secret_entries);
  // A single wrapping key, that of "yedek"; the keys of the live operators must not travel with
  // the backup.
  ASSERT_EQ(r.operator_keys.size(), 1u);
  EXPECT_EQ(r.operator_keys[0].operator_name, "yedek");
  // ... and the backup's keys open nothing of the live file.
  EXPECT_EQ(error_of(decrypt_domain(r.meta_key, vault.file.revision, vault.file.format, vault.file.metadata, "meta")),
            VaultError::wrong_password());
  EXPECT_EQ(error_of(open_secrets(*r.secrets_key, vault.file)), VaultError::wrong_password());
}

}  // namespace
}  // namespace zuna::testing
