#pragma once
// Small operations on the App that several screens share. They report on
// the App's status lines and never fail.

#include <string>
#include <string_view>

namespace zuna::desktop {

struct App;

// Zeroes and empties every secret form field and resets the editor.
void wipe_form_secrets(App& app);
// Loads the vault file, locked, when it exists and no vault is loaded.
void load_vault_file(App& app);
// What every lock of the App does, in this order: the vault's session is
// released with its keys, the decrypted lists, an armed delete and the
// form secrets go, `notice` is put on the status line `line`, the clipboard
// is replaced, the event "lock" is recorded for the operator, who is then
// signed out.
void lock_app(App& app, std::string_view audit_target, std::string App::*line, std::string_view notice);
// Locks the App after a vault operation reported Locked.
void lock_session(App& app);
void reload_entries(App& app);
void reload_operators(App& app);
// The lock screen's operator names, from the loaded file's shares.
void refresh_operator_names(App& app);

}  // namespace zuna::desktop
