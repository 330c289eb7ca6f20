#include "app/operators_actions.hpp"

#include <string>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/edit_state.hpp"
#include "app/password_rule.hpp"
#include "app/session_actions.hpp"
#include "app/role_labels.hpp"
#include "app/user_texts.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/operators.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

// The password was read: the field and the toolkit's copy of it go.
void wipe_password(App& app, SecretString& password) {
  password.release();
  forget_edit_state(app);
}

constexpr std::string_view kAdd = "add operator";
constexpr std::string_view kRemove = "remove operator";
constexpr std::string_view kChange = "change operator password";

}  // namespace

// Admin leaves the switch for the final return, so a value outside the three enumerators would
// also read "yönetici".
std::string_view operator_badge_label(Role role) {
  switch (role) {
    case Role::Viewer: return "asistan · şifre görmez";
    case Role::Editor: return "yetkili";
    case Role::Admin: break;
  }
  return "yönetici";
}

void add_operator_from_form(App& app) {
  OperatorForm& form = app.operator_form;
  app.error_text.clear();
  const std::string name(trim_unicode_white_space(form.new_operator_name));
  if (auto refused =
          name_and_password_refusal(name, "Operatör adı boş olamaz.", form.new_operator_password.view(), "Parola")) {
    report_error(app, kAdd, std::move(*refused));
    return;
  }
  if (!app.vault) return;
  VaultFileStore store(*app.services.files, app.vault_path);
  if (Status added = add_operator(*app.vault, name, form.new_operator_password, form.new_operator_role, store);
      !added) {
    report_error(app, kAdd, vault_error_text(added.error(), app.role));
    return;
  }
  wipe_password(app, form.new_operator_password);
  form.new_operator_name.clear();
  report_info(app, kAdd, name + " eklendi (" + std::string(long_role_label(form.new_operator_role)) + ").");
  append_audit(app, "add-operator", name);
  reload_operators(app);
}

void remove_operator_named(App& app, std::string_view name) {
  if (!app.vault) return;
  VaultFileStore store(*app.services.files, app.vault_path);
  if (Status removed = remove_operator(*app.vault, name, store); !removed) {
    report_error(app, kRemove, vault_error_text(removed.error(), app.role));
    return;
  }
  report_info(app, kRemove, std::string(name) + " silindi — ileri güvenlik için şifre anahtarı yenilendi.");
  append_audit(app, "remove-operator", name);
  reload_operators(app);
}

void change_operator_password(App& app) {
  OperatorForm& form = app.operator_form;
  app.error_text.clear();
  if (auto refused = name_and_password_refusal(form.rotate_operator_name, "Önce parola değiştirilecek operatörü seç.",
                                               form.rotate_password.view(), "Yeni parola")) {
    report_error(app, kChange, std::move(*refused));
    return;
  }
  if (!app.vault) return;
  VaultFileStore store(*app.services.files, app.vault_path);
  if (Status rotated = rotate_operator(*app.vault, form.rotate_operator_name, form.rotate_password, store);
      !rotated) {
    report_error(app, kChange, vault_error_text(rotated.error(), app.role));
    return;
  }
  wipe_password(app, form.rotate_password);
  report_info(app, kChange, form.rotate_operator_name + " parolası değişti — yeni parolayı kişiye ilet.");
  append_audit(app, "rotate-operator", form.rotate_operator_name);
}

}  // namespace zuna::desktop
