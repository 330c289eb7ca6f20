/*
 * Checks what was typed into the entry editor, turns it into an entry, and saves it as a new or
 * changed one. The form in App decides which: `editing` holds the original entry for a change and
 * is empty for an addition. A successful save closes the form before the entries are reloaded,
 * while a failed one returns before that step. When a form is replaced or closed, its password is
 * released first.
 */
#include "app/editor_actions.hpp"

#include <charconv>
#include <string>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/edit_state.hpp"
#include "app/session_actions.hpp"
#include "app/user_texts.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/entries.hpp"
#include "zuna/tax_number.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

std::string trimmed(std::string_view text) { return std::string(trim_unicode_white_space(text)); }

// The form's password goes first, and the toolkit's copy of a field being
// edited with it, before the form itself is replaced or emptied.
void drop_editor_form(App& app) {
  if (app.editor) app.editor->password.release();
  forget_edit_state(app);
}

void close_editor(App& app) {
  drop_editor_form(app);
  app.editor.reset();
}

PublicEntry entry_from_form(const App& app) {
  const EntryEditor& form = *app.editor;
  if (!form.editing) {
    return new_public_entry(trimmed(form.taxpayer_name), trimmed(form.vkn), trimmed(form.userid),
                            trimmed(form.note), *app.services.clock);
  }
  // Starts from the original entry so that whatever the form does not show, such as the id,
  // survives the change.
  PublicEntry entry = *form.editing;
  entry.taxpayer_name = SecretString(trimmed(form.taxpayer_name));
  entry.vkn = SecretString(trimmed(form.vkn));
  entry.userid = SecretString(trimmed(form.userid));
  entry.note = SecretString(trimmed(form.note));
  return entry;
}

constexpr std::string_view kSave = "save entry";

}  // namespace

bool tax_number_warning(std::string_view vkn) {
  const std::string_view t = trim_unicode_white_space(vkn);
  if (t.empty()) return false;
  // Length picks the check, and any other length gets the warning. It only warns:
  // save_entry_editor does not consult it.
  if (t.size() == 10) return !is_valid_vkn(t);
  if (t.size() == 11) return !is_valid_tckn(t);
  return true;
}

// "+30" gives 30 and "-5" gives -5. A lone sign, "--5" or "3 0" gives none, because only one sign
// is removed and the rest has to be digits.
std::optional<std::int64_t> parse_rotation_days(std::string_view text) {
  std::string_view t = trim_unicode_white_space(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // The magnitude of the most negative value does not fit in the type.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
  if (error != std::errc() || end != t.data() + t.size()) return std::nullopt;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(INT64_MAX);
  // The negative side reaches one further: 9223372036854775808 is accepted only after a minus
  // sign.
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // That one magnitude has no positive counterpart in the signed type, so it is returned directly
  // instead of being negated.
  return magnitude == kMax + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

// For "90" at 1700000000 the period is 90 * 86400 = 7776000 seconds, and the date is 1707776000.
std::optional<std::int64_t> rotation_due_for(std::string_view rotation_days, std::int64_t now) {
  const std::optional<std::int64_t> days = parse_rotation_days(rotation_days);
  if (!days || *days < 1) return std::nullopt;
  // A date that would wrap around counts as a period that makes no sense.
  std::int64_t seconds = 0;
  std::int64_t due = 0;
  if (__builtin_mul_overflow(*days, std::int64_t{86400}, &seconds) || __builtin_add_overflow(now, seconds, &due)) {
    return std::nullopt;
  }
  return due;
}

void replace_editor_form(App& app, EntryEditor form) {
  if (app.editor) drop_editor_form(app);
  app.editor = std::move(form);
  app.focus_editor = true;
}

void save_entry_editor(App& app) {
  if (!app.editor) return;
  app.error_text.clear();
  const bool adding = !app.editor->editing;
  if (adding && trim_unicode_white_space(app.editor->password.view()).empty()) {
    report_error(app, kSave, "Şifre boş olamaz.");
    return;
  }
  PublicEntry entry = entry_from_form(app);
  // Without a usable period the entry's date is left alone, so an edited entry keeps the one it
  // had.
  if (auto due = rotation_due_for(app.editor->rotation_days, app.services.clock->unix_seconds())) {
    entry.rotation_due = due;
  }
  // Untrimmed: blanks are a password too. The copy is wiped on release.
  std::optional<SecretString> password;
  // An empty field can only mean a change here, since an addition was refused above. It is passed
  // on as no password, not as an empty one.
  if (!app.editor->password.empty()) password = app.editor->password;
  if (!app.vault) return;

  // Copied out now because the entry is moved into the save, and the notice and audit event need
  // the name afterwards.
  const std::string name(entry.taxpayer_name.view());
  VaultFileStore store(*app.services.files, app.vault_path);
  const Status saved =
      adding ? add_entry(*app.vault, std::move(entry), password->view(), store)
             : update_entry(*app.vault, std::move(entry),
                            password ? std::optional<std::string_view>(password->view()) : std::nullopt, store);
  if (!saved) {
    lock_if_locked(app, kSave, saved.error(), "Kayıt yazılamadı (mevcut zuna değişmedi): ");
    return;
  }
  close_editor(app);
  report_info(app, kSave, name + (adding ? " zunaya eklendi." : " güncellendi."));
  append_audit(app, adding ? "add" : "update", name);
  reload_entries(app);
}

void cancel_entry_editor(App& app) { close_editor(app); }

}  // namespace zuna::desktop
