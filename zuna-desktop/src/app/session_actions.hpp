#pragma once
// Small operations on the App that several screens share. They report on
// the App's status lines and never fail.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuna/error.hpp"

namespace zuna::desktop {

struct App;

// Zeroes and empties every secret form field, resets the editor and drops
// a waiting import with its row passwords.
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
// "Kilitle": locks the App; the page and the error line stay.
void manual_lock(App& app);
// A vault operation's error: Locked, the session ran out, locks the App;
// any other goes on the error line as `action`'s, its text after `prefix`.
void lock_if_locked(App& app, std::string_view action, const VaultError& error, std::string_view prefix = {});
// The end of a run that added entries in one save, with its summary: a run
// that the session's end stopped locks the App once, by the operator who
// had it; any other is reloaded and reports the summary and, when an error
// stopped it, `stopped_text` of that error (worded after the reload) as one
// report.
void end_entry_batch(App& app, std::string_view action, std::string summary, const std::optional<VaultError>& stop,
                     const std::function<std::string(const VaultError&)>& stopped_text);
void reload_entries(App& app);
void reload_operators(App& app);
// The lock screen's operator names, from the loaded file's shares.
void refresh_operator_names(App& app);

}  // namespace zuna::desktop
