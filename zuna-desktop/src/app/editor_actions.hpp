#pragma once
// The entry editor's actions: opening it on a form, saving a new or changed
// entry, and closing it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/forms.hpp"

namespace zuna::desktop {

struct App;

inline constexpr std::string_view kTaxNumberWarning = "Doğrulama basamağı tutmuyor — yazımı kontrol edin.";

// Whether the tax number as typed gets the check-digit warning: not for an
// empty field, else unless it is a valid VKN (10 digits) or TCKN (11).
bool tax_number_warning(std::string_view vkn);

// The renewal period as typed, trimmed: a signed decimal number, an
// optional sign and digits only; none for anything else.
std::optional<std::int64_t> parse_rotation_days(std::string_view text);
// The renewal date `now` + days for a period of at least one day; none for
// any other text, and for a date past the range of Unix seconds.
std::optional<std::int64_t> rotation_due_for(std::string_view rotation_days, std::int64_t now);

// Puts `form` into the editor, opens it and asks for the focus in its first
// field. The password of a form it replaces is zeroed first, together with
// the toolkit's copy of a field being edited.
void replace_editor_form(App& app, EntryEditor form);

// "Kaydet": adds the new entry or changes the edited one.
void save_entry_editor(App& app);

// "Vazgeç  (Esc)": zeroes the password and closes an empty form.
void cancel_entry_editor(App& app);

}  // namespace zuna::desktop
