#pragma once
// The operators page's actions: add an operator, remove one, give one a new
// password. Each saves the vault file, records its event and reports on
// the App's status lines.

#include <string_view>

#include "zuna/records.hpp"

namespace zuna::desktop {

struct App;

// The role badges of the operators table.
std::string_view operator_badge_label(Role role);

// "Operatör ekle", or Enter in the password field: the name and password
// of the form, then the vault core's checks.
void add_operator_from_form(App& app);
// The delete button of the operator's row, confirmed.
void remove_operator_named(App& app, std::string_view name);
// "Değiştir": the chosen operator gets the form's new password.
void change_operator_password(App& app);

}  // namespace zuna::desktop
