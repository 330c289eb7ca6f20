/*
 * Drives the vault from creation through unlocking, use, locking and release, and checks each step
 * by its exact error, the file handed to persist, and the state left behind. Most tests start from
 * a private copy of the shared team vault on a clock they move by hand, so no test sees another's
 * changes. Rules common to the operations are kept in one table of cases, which the parameterized
 * suites run against locked, idle, under-privileged, overflowing and failing vaults. The last part
 * compares a count of the secret buffers inside a session or file with the global buffer
 * statistics, to show that releasing a record wipes what it held.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "vault_fixture.hpp"
#include "zuna/share_lookup.hpp"

namespace zuna::testing {
namespace {

// The revision that has no successor: adding one would wrap to 0, so a change has to be refused
// here.
constexpr std::uint64_t kLargestRevision = std::numeric_limits<std::uint64_t>::max();

// ---- create_vault

struct CreateCase {
  // Also becomes the test's name through case_name, so two descriptions must still differ once
  // punctuation has turned into underscores.
  const char* what;
  std::string name;
  std::string password;
  // Fills the metadata and secrets, both empty at first, before they are moved into create_vault.
  std::function<void(VaultMeta&, std::vector<SecretEntry>&)> initial;
  VaultError expected;
};
void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.what; }

// With no entries there is nothing to break in the lists, so the error can only come from the name
// or the password.
const auto kNoEntries = [](VaultMeta&, std::vector<SecretEntry>&) {};

// Adds both halves of an entry under one id, which keeps the pairing rule satisfied; a case then
// breaks just what it is about. It leaves entry_count alone.
void add_pair(VaultMeta& meta, std::vector<SecretEntry>& secrets, std::string_view id, std::string_view password) {
  meta.public_entries.push_back(make_entry(id, "Mükellef"));
  secrets.push_back({SecretString(id), SecretString(password)});
}

// Puts the bad field in the second of two entries, so a check that stopped after the first would
// miss it. When the field is the id, the secret keeps the id "bad" and the pair no longer matches
// either, yet the length error is the one expected.
std::function<void(VaultMeta&, std::vector<SecretEntry>&)> with_field(SecretString PublicEntry::*field,
                                                                       std::size_t bytes) {
  return [=](VaultMeta& meta, std::vector<SecretEntry>& secrets) {
    add_pair(meta, secrets, "ok", "p");
    add_pair(meta, secrets, "bad", "p");
    meta.public_entries[1].*field = SecretString(std::string(bytes, 'x'));
  };
}

// Many rows break more than one rule on purpose, and the expected error tells which check comes
// first. The first two, for example, pair a bad name with a four-letter password, so the name must
// be judged before the password. The row of seven two-byte letters shows that the minimum of 8
// counts characters: its 14 bytes would pass a byte count.
const CreateCase kCreateCases[] = {
    {"name of spaces only", " \t\u3000 ", "kısa", kNoEntries,
     VaultError::invalid_format("operatör adı boş olamaz")},
    {"257-byte name", std::string(257, 'a'), "kısa", kNoEntries, VaultError::limit_exceeded("operator", 256, 257)},
    {"seven letters in fourteen bytes", "Ayşe", "şşşşşşş", kNoEntries,
     VaultError::invalid_format("parola en az 8 karakter olmalı")},
    {"1001 entries, the first without id", "Ayşe", "yeterli-parola",
     [](VaultMeta& meta, std::vector<SecretEntry>&) {
       // These entries have empty ids and no secrets as well, so the entry count must be checked
       // before anything inside an entry.
       for (int i = 0; i < 1001; ++i) meta.public_entries.push_back(make_entry("", "x"));
     },
     VaultError::limit_exceeded("entries", 1000, 1001)},
    {"empty id before a long name", "Ayşe", "yeterli-parola",
     [](VaultMeta& meta, std::vector<SecretEntry>& secrets) {
       // The same entry gets an empty id and a 300-byte name; the id is expected to be judged
       // first.
       add_pair(meta, secrets, "", "p");
       meta.public_entries[0].taxpayer_name = SecretString(std::string(300, 'x'));
     },
     VaultError::invalid_format("id boş olamaz")},
    {"long id", "Ayşe", "yeterli-parola", with_field(&PublicEntry::id, 257),
     VaultError::limit_exceeded("id", 256, 257)},
    {"long taxpayer name", "Ayşe", "yeterli-parola", with_field(&PublicEntry::taxpayer_name, 300),
     VaultError::limit_exceeded("taxpayer_name", 256, 300)},
    {"long vkn", "Ayşe", "yeterli-parola", with_field(&PublicEntry::vkn, 257),
     VaultError::limit_exceeded("vkn", 256, 257)},
    {"long userid", "Ayşe", "yeterli-parola", with_field(&PublicEntry::userid, 257),
     VaultError::limit_exceeded("userid", 256, 257)},
    {"long note", "Ayşe", "yeterli-parola", with_field(&PublicEntry::note, 257),
     VaultError::limit_exceeded("note", 256, 257)},
    {"long password before a missing pair", "Ayşe", "yeterli-parola",
     [](VaultMeta& meta, std::vector<SecretEntry>& secrets) {
       // The password is one byte over the limit and e2 has no secret, so field lengths must be
       // checked before the pairing.
       add_pair(meta, secrets, "e1", std::string(257, 'p'));
       meta.public_entries.push_back(make_entry("e2", "x"));
     },
     VaultError::limit_exceeded("password", 256, 257)},
    {"two entries, one secret", "Ayşe", "yeterli-parola",
     [](VaultMeta& meta, std::vector<SecretEntry>& secrets) {
       // Two entries against one secret fail on the number of secrets, which has its own message,
       // different from the one for ids that do not match.
       add_pair(meta, secrets, "e1", "p");
       meta.public_entries.push_back(make_entry("e2", "x"));
     },
     VaultError::invalid_format("her kamusal kaydın tam bir şifre eşleşmesi olmalı")},
    {"two entries, two secrets of other ids", "Ayşe", "yeterli-parola",
     [](VaultMeta& meta, std::vector<SecretEntry>& secrets) {
       add_pair(meta, secrets, "e1", "p");
       add_pair(meta, secrets, "e2", "p");
       // Both lists still have two items, so the comparison of counts passes and the ids decide.
       // "E2" does not match "e2" because letter case counts.
       secrets[1].id = "E2";
     },
     VaultError::invalid_format("şifre eşleşmesi eksik")},
};

class CreateVaultChecks : public ::testing::TestWithParam<CreateCase> {};

// Refused arguments must never reach persist, hence the zero calls beside the exact error.
TEST_P(CreateVaultChecks, FirstBrokenRuleDecides) {
  const CreateCase& c = GetParam();
  VaultMeta meta;
  std::vector<SecretEntry> secrets;
  c.initial(meta, secrets);
  KeepingPersist persist;
  const auto result = create_vault(c.name, c.password, std::move(meta), std::move(secrets), persist);
  EXPECT_EQ(error_of(result), c.expected);
  EXPECT_EQ(persist.calls, 0);
}

// Test names may hold only letters, digits and underscores, so the readable description goes
// through case_name.
INSTANTIATE_TEST_SUITE_P(Arguments, CreateVaultChecks, ::testing::ValuesIn(kCreateCases),
                         [](const auto& info) { return case_name(info.param.what); });

// Hands in a leftover operator, a wrong entry count and a name with spaces around it, to show that
// create_vault sets the operator list, the count and the trimmed name itself.
TEST(CreateVault, SealsRevisionOneForItsOnlyAdmin) {
  SteppingClock clock;
  VaultMeta meta;
  meta.operators.push_back({"eski", Role::Viewer, 5});
  std::vector<SecretEntry> secrets;
  add_pair(meta, secrets, "e1", "şifre");
  meta.entry_count = 7;  // recomputed
  KeepingPersist persist;
  Vault vault = must(create_vault("  Ayşe  ", "yönetici-parolası", std::move(meta), std::move(secrets), persist,
                                  clock));

  ASSERT_EQ(persist.calls, 1);
  // The vault returned must hold exactly the file that was persisted, or the next change would
  // build on something that is not in storage.
  EXPECT_EQ(*persist.kept, vault.file);
  EXPECT_EQ(vault.file.revision, 1u);
  EXPECT_TRUE(validate_vault_file(vault.file));
  // 600000 ms is ten minutes. The iteration count is checked twice below: as the vault's setting
  // for later changes, and as recorded in the share that was sealed.
  EXPECT_EQ(vault.idle_timeout_ms, 600000u);
  EXPECT_EQ(vault.kdf_iterations, 600000u);
  EXPECT_EQ(vault.file.meta_shares.at(0).kdf.iterations, 600000u);
  ASSERT_TRUE(vault.session);
  const Session& s = *vault.session;
  EXPECT_EQ(s.operator_name, "Ayşe");
  EXPECT_EQ(s.role, Role::Admin);
  ASSERT_EQ(s.meta.operators.size(), 1u);
  EXPECT_EQ(s.meta.operators[0], (Operator{"Ayşe", Role::Admin, clock.unix_seconds()}));
  EXPECT_EQ(s.meta.entry_count, 1u);
  // Decrypts the metadata from the file itself, so the corrected operators and count are shown to
  // be sealed and not just present in the session.
  EXPECT_EQ(open_meta(vault.file, s.meta_key), s.meta);

  // Locking discards the session, so the unlock has to work from the file alone, with the trimmed
  // name and a key derived from the password.
  lock_vault(vault);
  EXPECT_EQ(unlock_vault(vault, "Ayşe", "yönetici-parolası"), Role::Admin);
  EXPECT_EQ(must(reveal_password(vault, "e1")), "şifre");
}

// An empty vault with a good name and password is valid, so persist is reached once and its error
// comes back as it is.
TEST(CreateVault, FailedPersistGivesItsErrorAndNoVault) {
  FailingPersist persist;
  const auto result = create_vault("Ayşe", "yönetici-parolası", {}, {}, persist);
  EXPECT_EQ(error_of(result), FailingPersist::failure());
  EXPECT_EQ(persist.calls, 1);
}

// ---- open_locked_vault

TEST(OpenLockedVault, OpensASoundFileLockedOnItsClock) {
  SteppingClock clock;
  // Differs from the clock's starting value of 1000 s, so last_activity can match only if it was
  // read from this clock on opening.
  clock.set_monotonic(4321s);
  const VaultFileV2& sound = team().admin.file;
  const Vault vault = must(open_locked_vault(sound, clock));
  EXPECT_EQ(vault.file, sound);
  EXPECT_FALSE(vault.session);
  EXPECT_EQ(vault.clock, &clock);
  EXPECT_EQ(vault.last_activity, 4321s);
}

// Each copy breaks one thing in a sound file. The error must equal the validator's own, so opening
// adds no second set of rules; the message for the unknown format is also pinned separately.
TEST(OpenLockedVault, RefusesWhatTheValidationRefuses) {
  const VaultFileV2& sound = team().admin.file;
  VaultFileV2 no_shares = sound;
  no_shares.meta_shares.clear();
  VaultFileV2 format_three = sound;
  format_three.format = 3;
  VaultFileV2 secrets_without_shares = sound;
  secrets_without_shares.shares.clear();
  for (const VaultFileV2* file : {&no_shares, &format_three, &secrets_without_shares}) {
    const Status valid = validate_vault_file(*file);
    ASSERT_FALSE(valid);
    EXPECT_EQ(error_of(open_locked_vault(*file)), valid.error());
  }
  EXPECT_EQ(error_of(open_locked_vault(format_three)), VaultError::invalid_format(unsupported_format_text(3)));
}

// ---- unlock_vault

class UnlockVault : public VaultOperationTest {
 protected:
  // Unlike as(), which copies a ready session, this gives a vault without one, so these tests go
  // through real key derivation and decryption.
  Vault locked() const { return must(open_locked_vault(team().admin.file, clock)); }
};

// Also vouches for the fixture: the team's sessions are put together by signed_in_as without
// unlocking, and the other tests rely on them being equal to what unlock_vault gives.
TEST_F(UnlockVault, GivesTheSessionOfEachRole) {
  for (const Member& m : {kAdmin, kEditor, kViewer}) {
    Vault vault = locked();
    EXPECT_EQ(unlock_vault(vault, m.name, m.password), m.role);
    ASSERT_TRUE(vault.session);
    expect_same_session(*vault.session, *team().as(m.role).session);
    EXPECT_EQ(vault.last_activity, clock.monotonic());
  }
}

TEST_F(UnlockVault, TrimmedNameFindsItsShareButLetterCaseCounts) {
  Vault vault = locked();
  // The name is wrapped in a no-break space and an ideographic space besides plain ones, so
  // trimming only ASCII spaces would not find the share.
  EXPECT_EQ(unlock_vault(vault, " \u00a0Berk\u3000 ", kEditor.password), Role::Editor);
  EXPECT_EQ(vault.session->operator_name, "Berk");
  ASSERT_TRUE(vault.session->secret_entries);
  EXPECT_EQ(vault.session->secret_entries->size(), 2u);
  // An Editor session carries the key of each of the three operators, the Viewer included.
  EXPECT_EQ(vault.session->operator_keys.size(), 3u);

  Vault other = locked();
  EXPECT_EQ(error_of(unlock_vault(other, "berk", kEditor.password)), VaultError::operator_not_found());
  EXPECT_EQ(error_of(unlock_vault(other, "Berk", "yanlış-parola")), VaultError::wrong_password());
  EXPECT_FALSE(other.session);
}

TEST_F(UnlockVault, ViewerSessionHoldsNoSecrets) {
  Vault vault = locked();
  EXPECT_EQ(unlock_vault(vault, kViewer.name, kViewer.password), Role::Viewer);
  EXPECT_FALSE(vault.session->secret_entries);
  EXPECT_FALSE(vault.session->secrets_key);
  EXPECT_TRUE(vault.session->operator_keys.empty());
}

// Both vaults are altered after opening, so the validation done there does not see the change and
// unlock_vault has to notice it. The passwords are right, so the answer must be tampered and not
// wrong password.
TEST_F(UnlockVault, ShareListsThatDisagreeWithTheRoleAreTampered) {
  Vault viewer_in_shares = locked();
  KeyShare extra = viewer_in_shares.file.shares[0];
  // A copied share under the Viewer's name gives a secrets share to a role that may hold none.
  extra.operator_name = kViewer.name;
  viewer_in_shares.file.shares.push_back(extra);

  Vault editor_share_as_admin = locked();
  // The secrets share now says Admin while the meta share of the same operator still says Editor.
  editor_share_as_admin.file.shares[*share_position_for(editor_share_as_admin.file.shares, kEditor.name)].role =
      Role::Admin;

  EXPECT_EQ(error_of(unlock_vault(viewer_in_shares, kViewer.name, kViewer.password)), VaultError::tampered());
  EXPECT_EQ(error_of(unlock_vault(editor_share_as_admin, kEditor.name, kEditor.password)),
            VaultError::tampered());
  EXPECT_FALSE(viewer_in_shares.session);
  EXPECT_FALSE(editor_share_as_admin.session);
}

TEST_F(UnlockVault, EachShareDerivesFromItsOwnParameters) {
  const Vault& admin = team().admin;
  Vault vault = locked();
  // One more iteration than the meta share uses, with parameters of its own, so a key derived once
  // and reused for both shares would fail to open this one.
  const KdfParams other_params = new_kdf_params(kMinIterations + 1);
  const Key32 kek = must(pbkdf2_hmac_sha256(bytes_of(kEditor.password), other_params));
  KeyShare& share = vault.file.shares[*share_position_for(vault.file.shares, kEditor.name)];
  // Wraps the same secrets key again for the file's current revision and keeps the old creation
  // time, so only the derivation differs from the share it replaces.
  share = must(wrap_key_share(*admin.session->secrets_key, kek, kEditor.name, Role::Editor, other_params,
                              vault.file.revision, share.created_at));
  // Without this the test could pass while both shares had the same parameters and prove nothing.
  ASSERT_NE(share.kdf, find_share_for(vault.file.meta_shares, kEditor.name)->kdf);

  EXPECT_EQ(unlock_vault(vault, kEditor.name, kEditor.password), Role::Editor);
  EXPECT_EQ(vault.session->secret_entries, admin.session->secret_entries);
}

// The secrets share is derived beside the meta share; each derivation is
// still counted once, for the caller, and its failure is reported where the
// secrets share is opened.
TEST_F(UnlockVault, DerivesEachShareOnceWhicheverThreadRunsIt) {
  // A Viewer has only the meta share, hence one derivation; the other roles have two. The
  // wrong-password row still expects two, because the secrets derivation is counted even when the
  // meta share does not open.
  struct Case {
    Member member;
    bool damage_secrets_share;
    std::optional<VaultError> error;
    std::uint64_t derivations;
  };
  const Case cases[] = {
      {kAdmin, false, std::nullopt, 2},
      {kEditor, false, std::nullopt, 2},
      {kViewer, false, std::nullopt, 1},
      {kEditor, true, VaultError::wrong_password(), 2},
      {Member{kEditor.name, "yanlış-parola", Role::Editor}, false, VaultError::wrong_password(), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.member.name << " " << c.member.password << " " << c.damage_secrets_share);
    Vault vault = locked();
    if (c.damage_secrets_share) {
      // One flipped bit keeps the wrapped key from opening, which is reported as a wrong password
      // although the password is right.
      vault.file.shares[*share_position_for(vault.file.shares, c.member.name)].wrapped[0] ^= 1;
    }
    // Read after locked(), because its first call may build the team, which derives keys on this
    // thread too. The count keeps running, so only the difference means anything.
    const std::uint64_t before = derivations_on_this_thread();
    auto role = unlock_vault(vault, c.member.name, c.member.password);
    EXPECT_EQ(derivations_on_this_thread() - before, c.derivations);
    if (c.error) {
      EXPECT_EQ(error_of(role), *c.error);
      EXPECT_FALSE(vault.session);
    } else {
      EXPECT_EQ(role, c.member.role);
      expect_same_session(*vault.session, *team().as(c.member.role).session);
    }
  }
}

// A failed sign-in as someone else must neither end the running Editor session nor count as
// activity: last_activity stays where it was although the clock moved on 5 s. Success replaces the
// session whole, so no Editor secrets remain for the Viewer.
TEST_F(UnlockVault, FailureKeepsTheEarlierSessionAndSuccessReplacesIt) {
  Vault vault = as(Role::Editor);
  const Vault before = vault;
  clock.advance(5s);
  EXPECT_EQ(error_of(unlock_vault(vault, kViewer.name, "yanlış-parola")), VaultError::wrong_password());
  expect_unchanged(vault, before);
  EXPECT_EQ(vault.last_activity, before.last_activity);

  EXPECT_EQ(unlock_vault(vault, kViewer.name, kViewer.password), Role::Viewer);
  EXPECT_EQ(vault.session->operator_name, "Cem");
  EXPECT_FALSE(vault.session->secret_entries);
  EXPECT_EQ(vault.last_activity, clock.monotonic());
}

// Locking ends the session but keeps the file for the next unlock, and it moves last_activity.
// Dropping empties the file as well.
TEST_F(UnlockVault, LockKeepsTheFileAndDropReleasesIt) {
  Vault vault = as(Role::Admin);
  const VaultFileV2 file = vault.file;
  clock.advance(3s);
  lock_vault(vault);
  EXPECT_FALSE(vault.session);
  EXPECT_EQ(vault.file, file);
  EXPECT_EQ(vault.last_activity, clock.monotonic());
  drop_vault(vault);
  EXPECT_FALSE(vault.session);
  EXPECT_TRUE(vault.file.meta_shares.empty());
}

// ---- the idle rule of the preamble

class IdleLimit : public VaultOperationTest {};

// The limit is inclusive: 1500 ms idle under a limit of 1500 ms locks. The second call finds no
// session and must give the same error.
TEST_F(IdleLimit, ExactlyTheLimitLocks) {
  Vault vault = as(Role::Viewer);
  vault.idle_timeout_ms = 1500;
  clock.advance(1500ms);
  EXPECT_EQ(error_of(list_entries(vault)), VaultError::locked());
  EXPECT_FALSE(vault.session);
  EXPECT_EQ(vault.last_activity, clock.monotonic());
  EXPECT_EQ(error_of(list_entries(vault)), VaultError::locked());
}

// Each round waits 1499.999999 ms. By the second round almost 3 s have gone by in total, so the
// calls succeed only if each one restarts the idle time.
TEST_F(IdleLimit, OneNanosecondBeforeSucceedsAndRestartsTheClock) {
  Vault vault = as(Role::Viewer);
  vault.idle_timeout_ms = 1500;
  for (int i = 0; i < 3; ++i) {
    clock.advance(1500ms - 1ns);
    EXPECT_TRUE(list_entries(vault)) << "round " << i;
    EXPECT_EQ(vault.last_activity, clock.monotonic());
  }
}

// Activity lies 10 s in the future here. An unsigned difference would wrap to a huge idle time and
// lock; instead the call succeeds and last_activity moves back to the clock's reading.
TEST_F(IdleLimit, ClockEarlierThanLastActivityCountsAsNoTime) {
  Vault vault = as(Role::Viewer);
  vault.idle_timeout_ms = 1;
  clock.advance(-10s);
  EXPECT_TRUE(list_entries(vault));
  EXPECT_EQ(vault.last_activity, clock.monotonic());
}

TEST_F(IdleLimit, ExtremeReadingsDoNotOverflow) {
  // From the earliest to the latest reading is 2^64 - 1 ns, just over this
  // many whole milliseconds.
  constexpr std::uint64_t kWholeRangeMs = std::numeric_limits<std::uint64_t>::max() / 1000000;
  clock.set_monotonic(std::chrono::nanoseconds(std::numeric_limits<std::int64_t>::max()));
  // The idle time is 18446744073709.55 ms. A limit of 18446744073709 is reached and locks, one
  // more is not. The largest limit would overflow if it were turned into nanoseconds for the
  // comparison.
  const std::pair<std::uint64_t, bool> cases[] = {
      {std::numeric_limits<std::uint64_t>::max(), false}, {kWholeRangeMs + 1, false}, {kWholeRangeMs, true}};
  for (const auto& [timeout_ms, locks] : cases) {
    Vault vault = as(Role::Viewer);
    vault.last_activity = std::chrono::nanoseconds(std::numeric_limits<std::int64_t>::min());
    vault.idle_timeout_ms = timeout_ms;
    EXPECT_EQ(list_entries(vault).has_value(), !locks) << timeout_ms;
  }
}

// ---- the preamble and commit of every operation

struct OperationCase {
  // One operation with arguments that succeed on the team vault for an Admin. `least` is the
  // lowest role allowed, and `changes` says whether a success goes through persist.
  const char* name;
  Role least;
  bool changes;
  std::function<Status(Vault&, PersistCallback&)> run;
};
void PrintTo(const OperationCase& op, std::ostream* out) { *out << op.name; }

// A row here puts an operation under the whole contract, and `changes` adds the persist tests. The
// arguments depend on the team vault: e1, e2 and the three members exist, while e3 and Deniz do
// not.
const OperationCase kOperations[] = {
    {"list_entries", Role::Viewer, false, [](Vault& v, PersistCallback&) { return status_of(list_entries(v)); }},
    {"reveal_password", Role::Editor, false,
     [](Vault& v, PersistCallback&) { return status_of(reveal_password(v, "e1")); }},
    {"add_entry", Role::Editor, true,
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e3", "Yeni"), "şifre-üç", p); }},
    {"update_entry", Role::Editor, true,
     [](Vault& v, PersistCallback& p) { return update_entry(v, make_entry("e1", "Değişti"), "yeni-şifre", p); }},
    {"delete_entry", Role::Editor, true, [](Vault& v, PersistCallback& p) { return delete_entry(v, "e2", p); }},
    {"add_operator", Role::Admin, true,
     [](Vault& v, PersistCallback& p) { return add_operator(v, "Deniz", "deniz-parolası", Role::Editor, p); }},
    {"remove_operator", Role::Admin, true,
     [](Vault& v, PersistCallback& p) { return remove_operator(v, kEditor.name, p); }},
    {"rotate_operator", Role::Admin, true,
     [](Vault& v, PersistCallback& p) { return rotate_operator(v, kViewer.name, "cem-yeni-parola", p); }},
    {"list_operators", Role::Viewer, false,
     [](Vault& v, PersistCallback&) { return status_of(list_operators(v)); }},
    {"export_backup", Role::Admin, false,
     [](Vault& v, PersistCallback&) { return status_of(export_backup(v, "yedek-parolası")); }},
};

std::vector<OperationCase> changing_operations() {
  std::vector<OperationCase> changes;
  for (const OperationCase& op : kOperations) {
    if (op.changes) changes.push_back(op);
  }
  return changes;
}

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class OperationContract : public VaultOperationTest, public ::testing::WithParamInterface<OperationCase> {};

// Being locked by hand and running out of idle time must look the same to the caller. The idle
// vault also loses its session but keeps its file.
TEST_P(OperationContract, LockedWhenLockedOrIdle) {
  const OperationCase& op = GetParam();
  Vault locked = as(Role::Admin);
  lock_vault(locked);
  EXPECT_EQ(error_of(op.run(locked, keep)), VaultError::locked());

  Vault idle = as(Role::Admin);
  clock.advance(std::chrono::milliseconds(idle.idle_timeout_ms));
  EXPECT_EQ(error_of(op.run(idle, keep)), VaultError::locked());
  EXPECT_FALSE(idle.session);
  EXPECT_EQ(idle.file, team().admin.file);
  EXPECT_EQ(keep.calls, 0);
}

TEST_P(OperationContract, ForbiddenBelowItsLeastRole) {
  const OperationCase& op = GetParam();
  for (const Role role : {Role::Viewer, Role::Editor, Role::Admin}) {
    Vault vault = as(role);
    const Vault before = vault;
    const auto result = op.run(vault, keep);
    // Depends on the roles being ordered Viewer, Editor, Admin, from least to most rights.
    if (role < op.least) {
      EXPECT_EQ(error_of(result), VaultError::forbidden()) << role_name(role);
      expect_unchanged(vault, before);
    } else {
      EXPECT_TRUE(result) << role_name(role) << ": " << error_of(result).message();
    }
  }
  // keep counts over all three roles, so zero can be expected only of operations that never
  // persist.
  if (!op.changes) {
    EXPECT_EQ(keep.calls, 0);
  }
}

TEST_P(OperationContract, RevisionOverflowIsAConflictForChanges) {
  const OperationCase& op = GetParam();
  Vault vault = as(Role::Admin);
  // Only the number in the file is altered and nothing is sealed again, so the reading operations
  // can succeed only by not opening the file's sections under this revision.
  vault.file.revision = kLargestRevision;
  const Vault before = vault;
  const auto result = op.run(vault, keep);
  if (op.changes) {
    EXPECT_EQ(error_of(result), VaultError::conflict("revision taşması"));
    expect_unchanged(vault, before);
    EXPECT_EQ(keep.calls, 0);
  } else {
    EXPECT_TRUE(result) << error_of(result).message();
    EXPECT_EQ(vault.file.revision, kLargestRevision);
  }
}

class ChangeContract : public OperationContract {};

TEST_P(ChangeContract, FailedPersistKeepsEverythingAndTheRevision) {
  const OperationCase& op = GetParam();
  Vault vault = as(Role::Admin);
  const Vault before = vault;
  // Taken after both copies exist, so any buffer still alive beyond this count was left behind by
  // the failed change.
  const auto live_before = secret_stats().live_buffers.load();
  EXPECT_EQ(error_of(op.run(vault, fail)), FailingPersist::failure());
  EXPECT_EQ(fail.calls, 1);
  expect_unchanged(vault, before);
  EXPECT_EQ(secret_stats().live_buffers.load(), live_before) << "the work copy was not released";

  // The same vault is used again: the retry must succeed and save the very next revision, which
  // shows that the failed attempt used up no number.
  ASSERT_TRUE(op.run(vault, keep));
  ASSERT_EQ(keep.calls, 1);
  EXPECT_EQ(keep.kept->revision, before.file.revision + 1);
  EXPECT_EQ(vault.file, *keep.kept);
  EXPECT_TRUE(validate_vault_file(vault.file));
  EXPECT_EQ(open_meta(vault.file, vault.session->meta_key), vault.session->meta);
}

// Every saved file must load again: a change under an iteration count that
// the file's rules refuse reaches no persist and changes nothing.
TEST_P(ChangeContract, IterationCountOutsideTheFileRulesPersistsNothing) {
  const OperationCase& op = GetParam();
  // Zero, the values just outside each bound, and the largest 32-bit number. The zero calls
  // checked after the loop cover all four.
  for (const std::uint32_t iterations : {0u, kMinIterations - 1, kMaxIterations + 1, 4294967295u}) {
    Vault vault = as(Role::Admin);
    vault.kdf_iterations = iterations;
    const Vault before = vault;
    EXPECT_EQ(error_of(op.run(vault, keep)), VaultError::tampered()) << iterations;
    expect_unchanged(vault, before);
  }
  EXPECT_EQ(keep.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, OperationContract, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });
// A suite runs only the tests written under its own name, so ChangeContract does not repeat those
// of its base class.
INSTANTIATE_TEST_SUITE_P(ChangingOperations, ChangeContract, ::testing::ValuesIn(changing_operations()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- wiping, seen through the counts of the secret buffers

// The secret buffers a record holds: how many, their whole allocations, and
// the bytes in use.
struct Census {
  std::int64_t buffers = 0;
  std::uint64_t bytes = 0;
  std::uint64_t used = 0;
  template <typename T>
  void count(const SecretBuffer<T>& buffer) {
    // A buffer without an allocation is skipped, so that the total can be compared with the count
    // of live buffers.
    if (buffer.capacity() == 0) return;
    ++buffers;
    // Capacity and not size, because wiping covers the whole allocation, including bytes past the
    // end of the text.
    bytes += buffer.capacity();
    used += buffer.size();
  }
};

void count_shares(Census& c, const std::vector<KeyShare>& shares) {
  for (const KeyShare& s : shares) c.count(s.operator_name);
}

// Has to visit every secret buffer in a session: one that is added to Session but not here makes
// the exact comparisons below fail. The two 32-byte keys are not such buffers and are checked by
// their bytes instead.
Census census(const Session& s) {
  Census c;
  c.count(s.operator_name);
  for (const Operator& op : s.meta.operators) c.count(op.name);
  for (const PublicEntry& e : s.meta.public_entries) {
    for (const SecretString* text : {&e.id, &e.taxpayer_name, &e.vkn, &e.userid, &e.note}) c.count(*text);
  }
  if (s.secret_entries) {
    for (const SecretEntry& e : *s.secret_entries) {
      c.count(e.id);
      c.count(e.password);
    }
  }
  for (const OperatorKey& k : s.operator_keys) {
    c.count(k.operator_name);
    c.count(k.kek);
  }
  count_shares(c, s.meta_shares);
  count_shares(c, s.shares);
  return c;
}

Census census(const VaultFileV2& file) {
  Census c;
  count_shares(c, file.meta_shares);
  count_shares(c, file.shares);
  return c;
}

// Reads the counters when it is constructed, so the place of its declaration decides what is
// measured. The live count is signed because releasing more than was created gives a negative
// difference.
struct StatsMark {
  std::int64_t live = secret_stats().live_buffers.load();
  std::uint64_t wiped = secret_stats().wiped_bytes.load();
  std::int64_t live_delta() const { return secret_stats().live_buffers.load() - live; }
  std::uint64_t wiped_delta() const { return secret_stats().wiped_bytes.load() - wiped; }
};

class SessionWiping : public VaultOperationTest {};

TEST_F(SessionWiping, CopyAndReleaseWipeEveryBufferAndBothKeys) {
  const Session& live = *team().admin.session;
  const StatsMark mark;
  // Raw storage with placement new lets the test end the session's life and still own the bytes it
  // stood in.
  alignas(Session) std::byte storage[sizeof(Session)];
  Session* copy = new (storage) Session(live);
  // Counted on the copy, since its allocations may differ in size from the original's; only the
  // number of buffers and the bytes in use must agree.
  const Census expected = census(*copy);
  EXPECT_EQ(expected.buffers, census(live).buffers);
  EXPECT_EQ(expected.used, census(live).used);
  // Guards against a census that finds almost nothing. The team's Admin session has 1 + 3 + 10 + 4
  // + 6 + 3 + 2 = 29 filled buffers.
  ASSERT_GT(expected.buffers, 20);
  EXPECT_EQ(mark.live_delta(), expected.buffers);
  // Turns a key's address into an offset in the storage. Both offsets are taken before the
  // destructor runs, because the session's members may not be used afterwards.
  const auto at = [&](const std::uint8_t* p) { return reinterpret_cast<const std::byte*>(p) - storage; };
  const auto meta_key_at = at(copy->meta_key.data());
  const auto secrets_key_at = at(copy->secrets_key->data());
  copy->~Session();

  EXPECT_EQ(mark.live_delta(), 0);
  EXPECT_EQ(mark.wiped_delta(), expected.bytes);
  // The storage outlives the session, so the keys' bytes can be looked at.
  const std::byte zeros[32]{};
  EXPECT_EQ(std::memcmp(storage + meta_key_at, zeros, 32), 0);
  EXPECT_EQ(std::memcmp(storage + secrets_key_at, zeros, 32), 0);
}

TEST_F(SessionWiping, LockAndIdleExpiryReleaseTheWholeSession) {
  Vault locked = as(Role::Admin);
  // Counted before locking, as there is no session left to count afterwards.
  const Census expected = census(*locked.session);
  StatsMark mark;
  lock_vault(locked);
  EXPECT_EQ(mark.live_delta(), -expected.buffers);
  EXPECT_EQ(mark.wiped_delta(), expected.bytes);

  Vault idle = as(Role::Editor);
  const Census idle_expected = census(*idle.session);
  clock.advance(std::chrono::milliseconds(idle.idle_timeout_ms));
  // Marked again because making the idle copy created buffers of its own, which would otherwise
  // hide the release.
  mark = StatsMark{};
  EXPECT_EQ(error_of(list_entries(idle)), VaultError::locked());
  EXPECT_EQ(mark.live_delta(), -idle_expected.buffers);
  EXPECT_EQ(mark.wiped_delta(), idle_expected.bytes);
}

TEST_F(SessionWiping, FailedChangeWipesItsWorkCopy) {
  Vault vault = as(Role::Admin);
  const Census session = census(*vault.session);
  const StatsMark mark;
  EXPECT_FALSE(delete_entry(vault, "e1", fail));
  EXPECT_EQ(mark.live_delta(), 0);
  // A lower bound only: the work copy may have larger allocations than its text needs, and other
  // buffers used along the way are wiped too.
  EXPECT_GE(mark.wiped_delta(), session.used);
}

TEST_F(SessionWiping, CommittedChangeReleasesTheOldSessionAndFile) {
  Vault vault = as(Role::Admin);
  const Census old_session = census(*vault.session);
  const Census old_file = census(vault.file);
  const StatsMark mark;
  ASSERT_TRUE(delete_entry(vault, "e1", keep));
  const Census new_session = census(*vault.session);
  const Census new_file = census(vault.file);
  const Census kept = census(*keep.kept);
  // The old session and file go, while the new ones and the copy held by keep arrive. Any
  // difference is a buffer that leaked or was released twice.
  EXPECT_EQ(mark.live_delta(),
            new_session.buffers + new_file.buffers + kept.buffers - old_session.buffers - old_file.buffers);
}

}  // namespace
}  // namespace zuna::testing
