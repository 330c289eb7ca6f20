/*
 * Exercises the entry operations of a vault: listing, adding, updating, deleting, revealing and
 * adding in a batch. A test takes a vault for a role, which starts with the entries e1 and e2,
 * runs an operation with a persist callback, and then compares the open session, the sealed file
 * and the number of callback calls. A session holds public entries and secret entries as two lists
 * joined by id, and several tests bend one of them on purpose. Successful changes must raise the
 * file revision by one per save, and refused ones must leave the vault as it was.
 */
#include <gtest/gtest.h>

#include <set>

#include "vault_fixture.hpp"

namespace zuna::testing {
namespace {

class Entries : public VaultOperationTest {
 protected:
  // A time unlike those the tests put into their entries, so a stamp taken from the clock can be
  // told from one the caller supplied.
  Entries() { clock.set_unix_seconds(1800000000); }
};

// Keeps the order of the list, so comparing the result also checks where each entry stands.
std::vector<std::string> ids_of(const std::vector<PublicEntry>& entries) {
  std::vector<std::string> ids;
  for (const PublicEntry& e : entries) ids.emplace_back(e.id.view());
  return ids;
}

// Fills the session up to `count` entries, each with its secret.
void fill_to(Session& session, std::size_t count) {
  // Starts at the present size: with e1 and e2 in place the first filler is dolgu-2. A session
  // that already holds enough entries gets none.
  for (std::size_t i = session.meta.public_entries.size(); i < count; ++i) {
    const std::string id = "dolgu-" + std::to_string(i);
    session.meta.public_entries.push_back(make_entry(id, "Dolgu"));
    // The secret carries the same id as the public entry, since the two lists are matched by id
    // and not only by length.
    session.secret_entries->push_back({SecretString(id), "p"});
  }
  // Only the session is changed. The sealed file keeps its old count until an operation saves.
  session.meta.entry_count = static_cast<std::uint32_t>(session.meta.public_entries.size());
}

// Takes away both the passwords and their key but leaves the public entries, so an operation can
// still find an id and fails only when it needs the secrets.
void drop_secrets(Session& session) {
  session.secret_entries.reset();
  session.secrets_key.reset();
}

TEST_F(Entries, AddedEntryIsListedRevealedAndSealed) {
  Vault vault = as(Role::Editor);
  // The creation time comes from the caller and must survive, while the update time has to be
  // replaced by the clock's 1800000000.
  PublicEntry entry = make_entry("e3", "Yıldız A.Ş.", 1600000000);
  entry.rotation_due = 1900000000;
  ASSERT_TRUE(add_entry(vault, entry, "gizli \"şifre\"", keep));

  const auto listed = must(list_entries(vault));
  EXPECT_EQ(ids_of(listed), (std::vector<std::string>{"e1", "e2", "e3"}));
  const PublicEntry& added = listed[2];
  EXPECT_EQ(added.created_at, 1600000000);
  EXPECT_EQ(added.updated_at, 1800000000);
  EXPECT_EQ(added.rotation_due, 1900000000);
  EXPECT_EQ(added.taxpayer_name, "Yıldız A.Ş.");
  EXPECT_EQ(must(reveal_password(vault, "e3")), "gizli \"şifre\"");

  const Session& s = *vault.session;
  EXPECT_EQ(s.meta.entry_count, 3u);
  EXPECT_EQ(vault.file.revision, team().editor.file.revision + 1);
  // Opens both sealed parts again with the session's keys, which shows that the file holds the
  // same entries as the session and not just a higher revision.
  EXPECT_EQ(open_meta(vault.file, s.meta_key), s.meta);
  EXPECT_EQ(must(open_secrets(*s.secrets_key, vault.file)).entries, *s.secret_entries);
}

TEST_F(Entries, FieldLimitsCountBytes) {
  Vault vault = as(Role::Editor);
  PublicEntry full_note = make_entry("e3", "x");
  // 256 bytes is the last accepted length, here for the note and the password at once.
  full_note.note = SecretString(std::string(256, 'n'));
  EXPECT_TRUE(add_entry(vault, full_note, std::string(256, 'p'), keep));

  PublicEntry long_name = make_entry("e4", "x");
  // The letter takes two bytes in UTF-8, so 200 of them make 400 bytes. A limit that counted
  // letters would let this name pass.
  long_name.taxpayer_name = SecretString(repeated("ş", 200));
  EXPECT_EQ(error_of(add_entry(vault, long_name, "p", keep)), VaultError::limit_exceeded("taxpayer_name", 256, 400));
}

// One refused call. prepare bends the session first, run makes the call with the callback it is
// given, and expected is the error that must win when several rules are broken.
struct ArgumentCase {
  const char* what;
  std::function<void(Session&)> prepare;
  std::function<Status(Vault&, PersistCallback&)> run;
  VaultError expected;
};
// GoogleTest finds this overload by argument type and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.what; }

// The member pointer picks the one field to fill, so the rest of the entry stays within the
// limits. The default id e3 is not taken in the vault.
PublicEntry with_text(SecretString PublicEntry::*field, std::size_t bytes, std::string_view id = "e3") {
  PublicEntry e = make_entry(id, "x");
  e.*field = SecretString(std::string(bytes, 'x'));
  return e;
}

// Breaks two limits at once with different lengths, 257 and 300, so the reported error tells which
// field was looked at first.
PublicEntry long_name_and_note(std::string_view id) {
  PublicEntry e = with_text(&PublicEntry::taxpayer_name, 257, id);
  e.note = SecretString(std::string(300, 'x'));
  return e;
}

const auto kAsIs = [](Session&) {};
const std::string kLongPassword(257, 'p');

// Together the cases fix the order of the checks. Adding looks at the empty id, then the text
// lengths with name before note before password, then a duplicate id, a full vault and last the
// missing secrets. Updating looks at the texts and the password length, then the unknown id, then
// the secrets. Deleting has no length rule for its id: an empty or 300-byte one is simply not
// found. Ids are compared with case, so E1 is not e1.
const ArgumentCase kArgumentCases[] = {
    {"add: empty id before long texts", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, long_name_and_note(""), kLongPassword, p); },
     VaultError::invalid_format("id boş olamaz")},
    {"add: long id", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry(std::string(257, 'i'), "x"), "p", p); },
     VaultError::limit_exceeded("id", 256, 257)},
    {"add: name reported before note", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, long_name_and_note("e3"), "p", p); },
     VaultError::limit_exceeded("taxpayer_name", 256, 257)},
    {"add: long vkn", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, with_text(&PublicEntry::vkn, 257), "p", p); },
     VaultError::limit_exceeded("vkn", 256, 257)},
    {"add: long userid", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, with_text(&PublicEntry::userid, 300), "p", p); },
     VaultError::limit_exceeded("userid", 256, 300)},
    {"add: note reported before password", kAsIs,
     [](Vault& v, PersistCallback& p) {
       return add_entry(v, with_text(&PublicEntry::note, 257), kLongPassword, p);
     },
     VaultError::limit_exceeded("note", 256, 257)},
    {"add: password length before duplicate id", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e1", "x"), kLongPassword, p); },
     VaultError::limit_exceeded("password", 256, 257)},
    {"add: duplicate id", kAsIs,
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e2", "x"), "p", p); },
     VaultError::already_exists()},
    {"add: duplicate id in a full vault", [](Session& s) { fill_to(s, 1000); },
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e1", "x"), "p", p); },
     VaultError::already_exists()},
    {"add: a full vault", [](Session& s) { fill_to(s, 1000); },
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e3", "x"), "p", p); },
     VaultError::limit_exceeded("entries", 1000, 1001)},
    {"add: full vault before missing secrets",
     [](Session& s) {
       // Filling has to come first, because fill_to writes through secret_entries, which
       // drop_secrets resets.
       fill_to(s, 1000);
       drop_secrets(s);
     },
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e3", "x"), "p", p); },
     VaultError::limit_exceeded("entries", 1000, 1001)},
    {"add: session without secrets", drop_secrets,
     [](Vault& v, PersistCallback& p) { return add_entry(v, make_entry("e3", "x"), "p", p); },
     VaultError::locked()},
    {"update: empty id", kAsIs,
     [](Vault& v, PersistCallback& p) { return update_entry(v, make_entry("", "x"), std::nullopt, p); },
     VaultError::invalid_format("id boş olamaz")},
    {"update: long note", kAsIs,
     [](Vault& v, PersistCallback& p) {
       // Uses the existing id e1, so the long note is the only thing wrong.
       return update_entry(v, with_text(&PublicEntry::note, 257, "e1"), std::nullopt, p);
     },
     VaultError::limit_exceeded("note", 256, 257)},
    {"update: password length before unknown id", kAsIs,
     [](Vault& v, PersistCallback& p) { return update_entry(v, make_entry("yok", "x"), kLongPassword, p); },
     VaultError::limit_exceeded("password", 256, 257)},
    {"update: unknown id", kAsIs,
     [](Vault& v, PersistCallback& p) { return update_entry(v, make_entry("yok", "x"), std::nullopt, p); },
     VaultError::not_found()},
    {"update: unknown id before missing secrets", drop_secrets,
     [](Vault& v, PersistCallback& p) { return update_entry(v, make_entry("yok", "x"), std::nullopt, p); },
     VaultError::not_found()},
    {"update: session without secrets", drop_secrets,
     [](Vault& v, PersistCallback& p) { return update_entry(v, make_entry("e1", "x"), std::nullopt, p); },
     VaultError::locked()},
    {"delete: empty id", kAsIs, [](Vault& v, PersistCallback& p) { return delete_entry(v, "", p); },
     VaultError::not_found()},
    {"delete: too long an id", kAsIs,
     [](Vault& v, PersistCallback& p) { return delete_entry(v, std::string(300, 'e'), p); },
     VaultError::not_found()},
    {"delete: session without secrets", drop_secrets,
     [](Vault& v, PersistCallback& p) { return delete_entry(v, "e1", p); }, VaultError::locked()},
    {"reveal: session without secrets", drop_secrets,
     [](Vault& v, PersistCallback&) { return status_of(reveal_password(v, "e1")); }, VaultError::locked()},
    {"reveal: unknown id", kAsIs,
     [](Vault& v, PersistCallback&) { return status_of(reveal_password(v, "E1")); }, VaultError::not_found()},
};

class EntryArguments : public Entries, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(EntryArguments, FirstBrokenRuleDecidesAndNothingChanges) {
  const ArgumentCase& c = GetParam();
  Vault vault = as(Role::Editor);
  // Prepared before the snapshot is taken, so the comparison at the end covers only what the
  // refused call did.
  c.prepare(*vault.session);
  const Vault before = vault;
  EXPECT_EQ(error_of(c.run(vault, keep)), c.expected);
  // A refusal has to come before the callback is asked to save anything.
  EXPECT_EQ(keep.calls, 0);
  expect_unchanged(vault, before);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the free text of the
// description goes through case_name.
INSTANTIATE_TEST_SUITE_P(InOrder, EntryArguments, ::testing::ValuesIn(kArgumentCases), [](const auto& info) {
  return case_name(info.param.what);
});

TEST_F(Entries, ThousandthEntryIsAccepted) {
  Vault vault = as(Role::Editor);
  // One place is left: the next add reaches 1000 and is accepted, and the one after it is refused
  // with 1001, the count it would have led to.
  fill_to(*vault.session, 999);
  ASSERT_TRUE(add_entry(vault, make_entry("son", "Son"), "p", keep));
  EXPECT_EQ(vault.session->meta.entry_count, 1000u);
  EXPECT_TRUE(validate_vault_file(vault.file));
  EXPECT_EQ(error_of(add_entry(vault, make_entry("fazla", "x"), "p", keep)),
            VaultError::limit_exceeded("entries", 1000, 1001));
}

TEST_F(Entries, BatchChecksEachEntryAsOneAddAndSavesOnce) {
  Vault vault = as(Role::Editor);
  // 997 entries leave room for b1, b2 and b3, so b4 is the first to meet the limit of 1000.
  fill_to(*vault.session, 997);
  const Vault before = vault;
  EntryBatch batch(vault);
  EXPECT_TRUE(batch.add(make_entry("b1", "Bir"), "şifre-1"));
  // Against the vault and against the batch itself.
  EXPECT_EQ(error_of(batch.add(make_entry("e1", "x"), "p")), VaultError::already_exists());
  EXPECT_EQ(error_of(batch.add(make_entry("b1", "x"), "p")), VaultError::already_exists());
  // A refused add neither ends the batch nor reserves its id: b2 fails here for its password and
  // is accepted on the next try.
  EXPECT_EQ(error_of(batch.add(make_entry("b2", "x"), std::string(257, 'p'))),
            VaultError::limit_exceeded("password", 256, 257));
  EXPECT_TRUE(batch.add(make_entry("b2", "İki", 1600000000), "şifre-2"));
  EXPECT_TRUE(batch.add(make_entry("b3", "Üç"), "şifre-3"));
  // The thousand counts what the batch added.
  EXPECT_EQ(error_of(batch.add(make_entry("b4", "x"), "p")), VaultError::limit_exceeded("entries", 1000, 1001));
  EXPECT_EQ(batch.added(), 3u);
  // Until commit the additions live in the batch alone. The callback has not run, and the file and
  // the session's public part are still as before.
  EXPECT_EQ(keep.calls, 0);
  EXPECT_EQ(vault.file, before.file);
  EXPECT_EQ(vault.session->meta, before.session->meta);

  ASSERT_TRUE(batch.commit(keep));
  EXPECT_EQ(keep.calls, 1);
  // Three entries, but one save and therefore one revision.
  EXPECT_EQ(vault.file.revision, before.file.revision + 1);
  EXPECT_EQ(vault.session->meta.entry_count, 1000u);
  const auto listed = must(list_entries(vault));
  // The 997 earlier entries take places 0 to 996 and b1 takes 997, so place 998 is b2, the one
  // with its own creation time.
  EXPECT_EQ(listed[998].created_at, 1600000000);
  EXPECT_EQ(listed[998].updated_at, 1800000000);
  EXPECT_EQ(must(reveal_password(vault, "b3")), "şifre-3");
  EXPECT_EQ(open_meta(vault.file, vault.session->meta_key), vault.session->meta);
  EXPECT_TRUE(validate_vault_file(vault.file));
}

TEST_F(Entries, BatchThatCannotBeSavedOrAddsNothingLeavesTheVault) {
  Vault vault = as(Role::Editor);
  const Vault before = vault;
  // Shared by both batches below. The count of one call at the end shows that the second batch,
  // which had nothing to add, succeeded without trying to save.
  FailingPersist failing;
  {
    EntryBatch batch(vault);
    ASSERT_TRUE(batch.add(make_entry("b1", "Bir"), "p"));
    EXPECT_EQ(error_of(batch.commit(failing)), FailingPersist::failure());
  }
  expect_unchanged(vault, before);
  {
    EntryBatch batch(vault);
    EXPECT_EQ(error_of(batch.add(make_entry("e1", "x"), "p")), VaultError::already_exists());
    EXPECT_TRUE(batch.commit(failing));
  }
  EXPECT_EQ(failing.calls, 1);

  Vault viewer = as(Role::Viewer);
  // Building a batch reports nothing, even for a viewer or a locked vault. The refusal comes with
  // the first add.
  EntryBatch refused(viewer);
  EXPECT_EQ(error_of(refused.add(make_entry("b1", "x"), "p")), VaultError::forbidden());
  lock_vault(vault);
  EntryBatch locked(vault);
  EXPECT_EQ(error_of(locked.add(make_entry("b1", "x"), "p")), VaultError::locked());
}

TEST_F(Entries, UpdateTakesTheTextsButKeepsCreationAndPassword) {
  Vault vault = as(Role::Editor);
  // A copy, not a reference, because the update overwrites the stored entry it is compared with.
  const PublicEntry original = vault.session->meta.public_entries[0];
  // 42 and 43 are the caller's creation and update times. Neither may be stored: the first stays
  // as it was and the second comes from the clock.
  PublicEntry changed{"e1", "Öz Ticaret Ltd", "10000000078", "yeni-kullanici", "", 42, 43, 1900000000};
  ASSERT_TRUE(update_entry(vault, changed, std::nullopt, keep));

  const PublicEntry& stored = vault.session->meta.public_entries[0];
  EXPECT_EQ(stored.taxpayer_name, "Öz Ticaret Ltd");
  EXPECT_EQ(stored.vkn, "10000000078");
  EXPECT_EQ(stored.userid, "yeni-kullanici");
  EXPECT_EQ(stored.note, "");
  EXPECT_EQ(stored.rotation_due, 1900000000);
  EXPECT_EQ(stored.created_at, original.created_at);
  EXPECT_EQ(stored.updated_at, 1800000000);
  EXPECT_EQ(vault.session->meta.entry_count, 2u);
  // Without a new password the secret list must stay equal to the one the vault started with.
  EXPECT_EQ(*vault.session->secret_entries, *team().editor.session->secret_entries);

  // An absent due date is taken over like the other fields, so it clears the stored one. The
  // password given with it replaces that of e1 only.
  changed.rotation_due.reset();
  ASSERT_TRUE(update_entry(vault, changed, "şimdiki-şifre", keep));
  EXPECT_EQ(must(reveal_password(vault, "e1")), "şimdiki-şifre");
  EXPECT_EQ(must(reveal_password(vault, "e2")), "şifre-iki");
  EXPECT_FALSE(vault.session->meta.public_entries[0].rotation_due);
  EXPECT_EQ(keep.kept->revision, team().editor.file.revision + 2);
}

TEST_F(Entries, EntryWithoutItsSecret) {
  Vault vault = as(Role::Editor);
  (*vault.session->secret_entries)[0].id = "başka";  // accepted by unlock, which binds only the counts
  const Vault before = vault;
  // Reading reports the missing secret as not found. Updating and deleting find the public entry
  // without its counterpart, report tampering and change nothing.
  EXPECT_EQ(error_of(reveal_password(vault, "e1")), VaultError::not_found());
  EXPECT_EQ(error_of(update_entry(vault, make_entry("e1", "x"), "p", keep)), VaultError::tampered());
  EXPECT_EQ(error_of(delete_entry(vault, "e1", keep)), VaultError::tampered());
  expect_unchanged(vault, before);
}

TEST_F(Entries, DeleteKeepsTheOrderOfTheRest) {
  Vault vault = as(Role::Editor);
  ASSERT_TRUE(add_entry(vault, make_entry("e3", "Üçüncü"), "şifre-üç", keep));
  // Removes the middle one of three entries, so e3 moves up a place and must still reveal its own
  // password.
  ASSERT_TRUE(delete_entry(vault, "e2", keep));
  EXPECT_EQ(ids_of(must(list_entries(vault))), (std::vector<std::string>{"e1", "e3"}));
  EXPECT_EQ(must(reveal_password(vault, "e3")), "şifre-üç");
  EXPECT_EQ(error_of(reveal_password(vault, "e2")), VaultError::not_found());
  EXPECT_EQ(vault.session->meta.entry_count, 2u);
}

TEST_F(Entries, DeletingTheOnlyEntryLeavesAnEmptyVault) {
  Vault vault = as(Role::Editor);
  ASSERT_TRUE(delete_entry(vault, "e1", keep));
  ASSERT_TRUE(delete_entry(vault, "e2", keep));
  EXPECT_TRUE(vault.session->meta.public_entries.empty());
  EXPECT_EQ(vault.session->meta.entry_count, 0u);
  // No entries is a valid state: the file passes validation, and both sealed parts still open and
  // hold an empty list or a count of zero.
  EXPECT_TRUE(validate_vault_file(vault.file));
  EXPECT_EQ(open_meta(vault.file, vault.session->meta_key).entry_count, 0u);
  EXPECT_TRUE(must(open_secrets(*vault.session->secrets_key, vault.file)).entries.empty());
  EXPECT_EQ(error_of(delete_entry(vault, "e1", keep)), VaultError::not_found());
}

TEST_F(Entries, ViewerIsForbiddenEvenForAnUnknownId) {
  Vault vault = as(Role::Viewer);
  // The role is checked before the id is looked up, otherwise these calls would answer not found.
  // Listing stays open to a viewer.
  EXPECT_EQ(error_of(reveal_password(vault, "hiçbiri")), VaultError::forbidden());
  EXPECT_EQ(error_of(delete_entry(vault, "hiçbiri", keep)), VaultError::forbidden());
  EXPECT_EQ(ids_of(must(list_entries(vault))), (std::vector<std::string>{"e1", "e2"}));
}

TEST(NewPublicEntry, FreshRandomIdAndTheTextsAsGiven) {
  SteppingClock clock;
  // Both calls get the same arguments, so only the random id can tell the entries apart. The
  // blanks around the name must not be trimmed.
  const PublicEntry a = new_public_entry("  Öz Ticaret ", "123", "u", "n", clock);
  const PublicEntry b = new_public_entry("  Öz Ticaret ", "123", "u", "n", clock);
  EXPECT_NE(a.id, b.id);
  for (const PublicEntry* e : {&a, &b}) {
    // 32 lowercase hexadecimal digits, the written form of 16 bytes.
    ASSERT_EQ(e->id.size(), 32u);
    for (const char c : e->id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    EXPECT_EQ(e->taxpayer_name, "  Öz Ticaret ");
    EXPECT_EQ(e->created_at, clock.unix_seconds());
    EXPECT_EQ(e->updated_at, clock.unix_seconds());
    EXPECT_FALSE(e->rotation_due);
  }
}

}  // namespace
}  // namespace zuna::testing
