/*
 * Drives the actions behind the operators form (add, remove, change password) and checks each one
 * from two sides. One side is the state in the App: message lines, form fields, operator list and
 * audit log. The other is the vault file on disk, which is opened afresh with a name and password
 * to see who gets in and in which role. Refused input, failing storage, a locked vault and no
 * vault at all are run as well, and there the tests look for what must stay unchanged.
 */
#include "app/operators_actions.hpp"

#include <gtest/gtest.h>

#include "support/app_fixture.hpp"
#include "zuna/operators.hpp"
#include "zuna/seal.hpp"

namespace zuna::desktop {
namespace {

// Tests here rely on the signed-in account being Ayşe, password "uzun-bir-parola", at first the
// only operator and an Admin.
struct Operators : testing::SignedIn {
  void SetUp() override {
    SignedIn::SetUp();
    wipe_form_secrets(app);
    // Emptied so that a later check for an empty line, or for a given text, sees only what the
    // action under test wrote.
    app.info_text.clear();
    app.pending_delete.reset();
    // One derivation per change is enough for these tests.
    app.vault->kdf_iterations = kMinIterations;
    // app.operators is a list of its own beside the vault, and names() reads that list, so it is
    // filled before a test compares it.
    reload_operators(app);
  }
  void fill_add(std::string_view name, std::string_view password, Role role) {
    app.operator_form.new_operator_name = name;
    app.operator_form.new_operator_password = password;
    app.operator_form.new_operator_role = role;
  }
  void add(std::string_view name, std::string_view password, Role role) {
    fill_add(name, password, role);
    add_operator_from_form(app);
    // A failed ASSERT leaves only this helper; the calling test runs on. The check holds even
    // after an earlier error, because a successful add clears the error line.
    ASSERT_EQ(app.error_text, "");
  }
  // Whom the vault file on disk lets in with that password.
  Result<Role> unlock_saved(std::string_view name, std::string_view password) {
    // Goes through the file and not app.vault, so a change made only in memory would not pass. A
    // failure to open comes back as the error, just like a refused password.
    auto saved = open_vault_file(files, app.vault_path, clock);
    if (!saved) return std::unexpected(saved.error());
    return unlock_vault(*saved, name, password);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Operator& op : app.operators) out.emplace_back(op.name.view());
    return out;
  }
  // Needs at least one event in the log: with none, size() - 1 names no entry.
  const AuditEvent& last_event() const { return app.audit_log[app.audit_log.size() - 1]; }
};

TEST(OperatorBadges, NameTheRoleAsTheTableShowsIt) {
  EXPECT_EQ(operator_badge_label(Role::Admin), "yönetici");
  EXPECT_EQ(operator_badge_label(Role::Editor), "yetkili");
  EXPECT_EQ(operator_badge_label(Role::Viewer), "asistan · şifre görmez");
}

// The checks run in order and the first failing one stops; both fields
// keep what was typed.
TEST_F(Operators, AddChecksTheNameThenThePassword) {
  // The second row breaks both rules and expects the name's message, which fixes the order. The
  // first shows that an ideographic space and a tab count as blank, the last that the name is
  // trimmed before it is compared with existing ones.
  const struct {
    const char* name;
    const char* password;
    const char* error;
  } cases[] = {
      {" \u3000\t", "uzun-bir-parola", "Operatör adı boş olamaz."},
      {"", "kısa", "Operatör adı boş olamaz."},
      {"Mehmet", "şifreçö", "Parola en az 8 karakter olmalı."},  // 7 characters, 9 bytes
      {"Ayşe", "uzun-bir-parola", "Kayıt zaten mevcut."},
      {" Ayşe ", "uzun-bir-parola", "Kayıt zaten mevcut."},
  };
  const std::size_t events = app.audit_log.size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill_add(c.name, c.password, Role::Editor);
    // A stale message is planted so that each refusal has to replace it.
    app.error_text = "eski hata";
    add_operator_from_form(app);
    EXPECT_EQ(app.error_text, c.error);
    EXPECT_EQ(app.operator_form.new_operator_name, c.name);
    EXPECT_EQ(app.operator_form.new_operator_password, c.password);
  }
  EXPECT_EQ(app.audit_log.size(), events);
  EXPECT_EQ(names(), std::vector<std::string>{"Ayşe"});
  EXPECT_EQ(app.info_text, "");
}

TEST_F(Operators, AddedOperatorsCanOpenTheSavedFileInTheirRole) {
  app.error_text = "eski hata";
  // The spaces around the name must be gone in the message, the audit event, the list and the
  // saved file, all of which are checked for plain "Mehmet".
  fill_add("  Mehmet  ", "şifreçöü", Role::Viewer);  // 8 characters
  add_operator_from_form(app);
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(app.info_text, "Mehmet eklendi (asistan — şifreler gösterilmez).");
  EXPECT_TRUE(app.operator_form.new_operator_password.empty());
  EXPECT_EQ(app.operator_form.new_operator_name, "");
  EXPECT_EQ(app.operator_form.new_operator_role, Role::Viewer);
  EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "add-operator", "Mehmet"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Ayşe", "Mehmet"}));
  EXPECT_EQ(unlock_saved("Mehmet", "şifreçöü"), Role::Viewer);

  add("Zeynep", "zeynep-parolası", Role::Editor);
  EXPECT_EQ(app.info_text, "Zeynep eklendi (yetkili).");
  add("Can", "can-parolası", Role::Admin);
  EXPECT_EQ(app.info_text, "Can eklendi (yönetici).");
  EXPECT_EQ(unlock_saved("Can", "can-parolası"), Role::Admin);
}

TEST_F(Operators, ARemovedOperatorsPasswordNoLongerOpensTheSavedFile) {
  add("Zeynep", "zeynep-parolası", Role::Editor);
  add("Mehmet", "mehmet-parolası", Role::Viewer);
  app.error_text = "eski hata";  // a removal leaves the error line alone
  for (const char* name : {"Zeynep", "Mehmet"}) {
    SCOPED_TRACE(name);
    remove_operator_named(app, name);
    EXPECT_EQ(app.info_text, std::string(name) + " silindi — ileri güvenlik için şifre anahtarı yenilendi.");
    EXPECT_EQ(app.error_text, "eski hata");
    EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "remove-operator", name}));
  }
  EXPECT_EQ(names(), std::vector<std::string>{"Ayşe"});
  auto zeynep = unlock_saved("Zeynep", "zeynep-parolası");
  ASSERT_FALSE(zeynep);
  // OperatorNotFound and not WrongPassword: the entry itself has left the file.
  EXPECT_EQ(zeynep.error().kind, ErrorKind::OperatorNotFound);
  // The one who stays still opens it.
  EXPECT_EQ(unlock_saved("Ayşe", "uzun-bir-parola"), Role::Admin);
}

TEST_F(Operators, TheCoreRefusesToRemoveTheLastAdminOrOneself) {
  // The same call is refused for two reasons in turn. While Ayşe is the only Admin the role
  // message comes; once Can is an Admin too, the refusal to delete one's own account shows.
  remove_operator_named(app, "Ayşe");
  EXPECT_EQ(app.error_text, "Bu işlem için yetkin yok (rol: yönetici).");
  add("Can", "can-parolası", Role::Admin);
  // Counted after Can was added, since a successful add writes an event of its own.
  const std::size_t events = app.audit_log.size();
  remove_operator_named(app, "Ayşe");
  EXPECT_EQ(app.error_text, "Çakışma: kendi hesabınızı silemezsiniz; önce kilitlenin");
  remove_operator_named(app, "Kimse");
  EXPECT_EQ(app.error_text, "Bu adda bir operatör yok.");
  EXPECT_EQ(names(), (std::vector<std::string>{"Ayşe", "Can"}));
  EXPECT_EQ(app.audit_log.size(), events);
}

TEST_F(Operators, ANewPasswordReplacesTheOldOne) {
  add("Zeynep", "zeynep-parolası", Role::Editor);
  app.operators.clear();  // not read again after a change of password
  app.operator_form.rotate_operator_name = "Zeynep";
  app.operator_form.rotate_password = "yepyeni-parola";
  app.error_text = "eski hata";
  change_operator_password(app);
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(app.info_text, "Zeynep parolası değişti — yeni parolayı kişiye ilet.");
  EXPECT_TRUE(app.operator_form.rotate_password.empty());
  // Only the password is wiped on success; the chosen operator stays selected.
  EXPECT_EQ(app.operator_form.rotate_operator_name, "Zeynep");
  EXPECT_TRUE(app.operators.empty());
  EXPECT_EQ(last_event(), (AuditEvent{clock.unix, "Ayşe", "rotate-operator", "Zeynep"}));
  EXPECT_EQ(unlock_saved("Zeynep", "yepyeni-parola"), Role::Editor);
  auto old = unlock_saved("Zeynep", "zeynep-parolası");
  ASSERT_FALSE(old);
  // WrongPassword, where a removed operator gives OperatorNotFound: the entry is still there, with
  // its role kept, and only the password has changed.
  EXPECT_EQ(old.error().kind, ErrorKind::WrongPassword);
}

TEST_F(Operators, ChangeChecksTheChoiceThenThePassword) {
  const struct {
    const char* name;
    const char* password;
    const char* error;
  } cases[] = {
      {"", "kısa", "Önce parola değiştirilecek operatörü seç."},
      {"Ayşe", "şifreçö", "Yeni parola en az 8 karakter olmalı."},
      {"Kimse", "uzun-bir-parola", "Bu adda bir operatör yok."},
  };
  const std::size_t events = app.audit_log.size();
  // The error line is not reset between rows. Each row expects a different text, so a message left
  // from the row before cannot pass for the new one.
  for (const auto& c : cases) {
    app.operator_form.rotate_operator_name = c.name;
    app.operator_form.rotate_password = c.password;
    change_operator_password(app);
    EXPECT_EQ(app.error_text, c.error);
    EXPECT_EQ(app.operator_form.rotate_password, c.password);
  }
  EXPECT_EQ(app.audit_log.size(), events);
}

// A failed save leaves the file, the vault and the forms as they were.
TEST_F(Operators, AFailedSaveChangesNothing) {
  add("Zeynep", "zeynep-parolası", Role::Editor);
  // Taken after Zeynep was added, so the comparisons below cover just the three failing actions.
  const auto saved = testing::read_bytes(app.vault_path);
  const std::uint64_t revision = app.vault->file.revision;
  const std::size_t events = app.audit_log.size();
  // The add above already used these files, so the count starts again; from the first call on,
  // storage now fails for all three actions.
  files.calls = 0;
  files.fail_at = 1;
  files.fail_rest = true;
  fill_add("Mehmet", "mehmet-parolası", Role::Viewer);
  add_operator_from_form(app);
  EXPECT_EQ(app.operator_form.new_operator_password, "mehmet-parolası");
  // Copied at once, because the next action writes to the same error line.
  const std::string add_error = app.error_text;
  remove_operator_named(app, "Zeynep");
  const std::string remove_error = app.error_text;
  app.operator_form.rotate_operator_name = "Zeynep";
  app.operator_form.rotate_password = "yepyeni-parola";
  change_operator_password(app);
  EXPECT_EQ(app.operator_form.rotate_password, "yepyeni-parola");
  for (const std::string& error : {add_error, remove_error, app.error_text}) {
    EXPECT_TRUE(error.starts_with("Depolama hatası: ")) << error;
  }
  // Storage must work again before unlock_saved below, which reads through the same files.
  files.fail_at = 0;
  EXPECT_EQ(testing::read_bytes(app.vault_path), saved);
  EXPECT_EQ(app.vault->file.revision, revision);
  EXPECT_EQ(app.audit_log.size(), events);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ayşe", "Zeynep"}));
  EXPECT_EQ(unlock_saved("Zeynep", "zeynep-parolası"), Role::Editor);
}

// The vault's own Locked is only shown here; the frame's idle lock signs
// out on the next frame.
TEST_F(Operators, ALockedVaultIsOnlyReported) {
  lock_vault(*app.vault);
  // With the vault open this call gives the role message for the last Admin; here the lock is
  // reported instead, so it is checked first.
  remove_operator_named(app, "Ayşe");
  EXPECT_EQ(app.error_text, "Zuna kilitli.");
  EXPECT_EQ(app.role, Role::Admin);
  // Without a vault nothing happens at all.
  app.vault.reset();
  // The lock message would otherwise still stand and hide whether the calls below stay silent.
  app.error_text.clear();
  fill_add("Mehmet", "mehmet-parolası", Role::Viewer);
  add_operator_from_form(app);
  remove_operator_named(app, "Ayşe");
  app.operator_form.rotate_operator_name = "Ayşe";
  app.operator_form.rotate_password = "yepyeni-parola";
  change_operator_password(app);
  EXPECT_EQ(app.error_text, "");
  EXPECT_EQ(app.info_text, "");
}

}  // namespace
}  // namespace zuna::desktop
