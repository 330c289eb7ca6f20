#include "app/entries_actions.hpp"

#include <algorithm>
#include <utility>

#include "app/action_notices.hpp"
#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/clipboard_clearing.hpp"
#include "app/editor_actions.hpp"
#include "app/idle_lock.hpp"
#include "app/saturating_time.hpp"
#include "app/search_folding.hpp"
#include "app/session_actions.hpp"
#include "app/user_texts.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/entries.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

// The limit is exclusive: 7 days and 86399 seconds ahead is still soon, exactly 8 days is not.
constexpr std::int64_t kDueSoonDays = 8;

RotationItem rotation_item(const PublicEntry& entry, std::int64_t days, bool overdue) {
  return RotationItem{std::string(entry.id.view()), std::string(entry.taxpayer_name.view()), days, overdue};
}

// Ascending order serves both lists because overdue days are zero or negative: -5 sorts before -1.
// Equal days keep the stored order.
void sort_by_days(std::vector<RotationItem>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const RotationItem& a, const RotationItem& b) { return a.days < b.days; });
}

constexpr std::string_view kCopy = "copy password";
constexpr std::string_view kDelete = "delete entry";

}  // namespace

EntrySearch::EntrySearch(std::string_view search_text) : query_(search_query(search_text)) {}

bool EntrySearch::matches(const PublicEntry& entry) {
  if (query_.empty()) return true;
  joined_.clear();
  append_search_folded(joined_, entry.taxpayer_name.view());
  joined_.push_back(' ');
  append_search_folded(joined_, entry.vkn.view());
  joined_.push_back(' ');
  append_search_folded(joined_, entry.userid.view());
  return joined_.find(query_) != std::string::npos;
}

std::optional<std::size_t> entry_search_filter_next(const std::vector<PublicEntry>& entries, EntrySearch& search,
                                                    std::size_t from) {
  for (std::size_t i = from; i < entries.size(); ++i) {
    if (search.matches(entries[i])) return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> next_list_match(const std::vector<PublicEntry>& entries, EntrySearch& search,
                                                std::size_t& position) {
  const auto i = entry_search_filter_next(entries, search, position);
  position = i ? *i + 1 : entries.size();
  if (!i) return std::nullopt;
  return entries[*i].id.view();
}

std::vector<std::size_t> matching_entries(const std::vector<PublicEntry>& entries, std::string_view search_text) {
  EntrySearch search(search_text);
  std::vector<std::size_t> matches;
  for (auto i = entry_search_filter_next(entries, search, 0); i; i = entry_search_filter_next(entries, search, *i + 1)) {
    matches.push_back(*i);
  }
  return matches;
}

bool entry_keys_active(const App& app) {
  return app.vault && app.vault->session && !vault_idle(*app.vault, app.services.clock->monotonic());
}

bool apply_entry_shortcuts(App& app, const EntryShortcuts& keys) {
  if (keys.find && !app.editor_open()) app.entries_view.focus_search = true;
  if (keys.new_entry && app.role != Role::Viewer && !app.editor_open()) open_new_entry(app);
  if (!keys.escape) return false;
  if (app.editor_open()) {
    cancel_entry_editor(app);
    return false;
  }
  if (keys.search_focused || !app.entries_view.search_text.empty()) {
    app.entries_view.search_text.clear();
    return keys.search_focused;
  }
  return false;
}

bool entry_navigation_allowed(const App& app, bool any_focused, bool search_focused) {
  return (!any_focused || search_focused) && !app.editor_open() && !app.import_preview;
}

void apply_entry_navigation(App& app, bool up, bool down, bool enter) {
  EntriesView& view = app.entries_view;
  // Most frames press nothing: no search over the entries for them.
  if (up == down && (!enter || view.selected_id)) return;
  // Views into the entries, which stay as they are meanwhile.
  std::vector<std::string_view> matches;
  EntrySearch search(view.search_text);
  std::size_t next = 0;
  while (auto id = next_list_match(app.entries, search, next)) matches.push_back(*id);
  if (matches.empty()) return;
  if (up != down) {
    const auto selected =
        view.selected_id ? std::ranges::find(matches, std::string_view(*view.selected_id)) : matches.end();
    std::size_t position = 0;
    if (selected == matches.end()) {
      position = down ? 0 : matches.size() - 1;
    } else {
      const auto at = static_cast<std::size_t>(selected - matches.begin());
      position = down ? std::min(at + 1, matches.size() - 1) : (at == 0 ? 0 : at - 1);
    }
    view.selected_id = std::string(matches[position]);
    view.scroll_to_selected = true;
  } else if (enter && !view.selected_id) {
    view.selected_id = std::string(matches[0]);
    view.scroll_to_selected = true;
  }
}

std::int64_t days_until(std::int64_t due, std::int64_t now) noexcept {
  // Both come from outside and their difference may not fit; the whole
  // days of each do, and their remainders say whether one more day passes.
  const auto floor_split = [](std::int64_t t) {
    std::int64_t days = t / kSecondsPerDay;
    std::int64_t rest = t % kSecondsPerDay;
    // Division truncates toward zero, so a time before 1970 needs the shift: -1 gives 0 days and
    // rest -1, corrected to -1 day and rest 86399.
    if (rest < 0) {
      --days;
      rest += kSecondsPerDay;
    }
    return std::pair(days, rest);
  };
  const auto [due_days, due_rest] = floor_split(due);
  const auto [now_days, now_rest] = floor_split(now);
  // With due 100000 and now 200000 the splits are 1 day 13600 and 2 days 27200, so 1 - 2 - 1 gives
  // -2, the floor of about -1.16.
  return due_days - now_days - (due_rest < now_rest ? 1 : 0);
}

RotationReminder rotation_reminder(const std::vector<PublicEntry>& entries, std::int64_t now) {
  RotationReminder reminder;
  for (const PublicEntry& entry : entries) {
    if (!entry.rotation_due) continue;
    const std::int64_t days = days_until(*entry.rotation_due, now);
    // The seconds decide what is overdue, not the day count: days is 0 both at the exact due time,
    // which is overdue, and in the last day before it, which is due soon.
    if (now >= *entry.rotation_due) {
      reminder.overdue.push_back(rotation_item(entry, days, true));
    } else if (days < kDueSoonDays) {
      reminder.due_soon.push_back(rotation_item(entry, days, false));
    }
  }
  sort_by_days(reminder.overdue);
  sort_by_days(reminder.due_soon);
  return reminder;
}

std::string rotation_item_state(const RotationItem& item) {
  if (item.overdue) {
    // One second late already floors to -1 and reads as one day overdue; 0 is left for the exact
    // second of the due time.
    return item.days == 0 ? "süresi doldu" : std::to_string(-item.days) + " gün gecikmiş";
  }
  return item.days == 0 ? "bugün doluyor" : std::to_string(item.days) + " gün kaldı";
}

std::string rotation_status_text(const RotationReminder& reminder) {
  return "Rotasyon: " + std::to_string(reminder.overdue.size()) + " gecikmiş · " +
         std::to_string(reminder.due_soon.size()) + " yaklaşıyor";
}

std::optional<RotationBadge> rotation_badge(const PublicEntry& entry, std::int64_t now) {
  if (!entry.rotation_due) return std::nullopt;
  if (now >= *entry.rotation_due) return RotationBadge{"şifre süresi geldi", true};
  const std::int64_t days = days_until(*entry.rotation_due, now);
  if (days >= kDueSoonDays) return std::nullopt;
  return RotationBadge{days == 0 ? std::string("şifre: bugün") : "şifre: " + std::to_string(days) + " gün", false};
}

BackupReminder backup_reminder(const App& app, std::int64_t now) {
  if (app.marker_unreadable) return BackupReminder::MarkerUnreadable;
  now = std::max<std::int64_t>(now, 0);
  std::optional<std::int64_t> last = app.marker.son_kopya;
  if (app.marker.son_export && (!last || *app.marker.son_export > *last)) last = app.marker.son_export;
  // Exactly 14 days already counts as missing, and so does a marker with neither time. A time
  // ahead of the clock gives a negative difference and no reminder.
  if (!last || saturating_difference(now, *last) >= kBackupReminderAfter) return BackupReminder::Missing;
  return BackupReminder::None;
}

void open_new_entry(App& app) { replace_editor_form(app, EntryEditor{}); }

void open_entry_for_change(App& app, const PublicEntry& entry) {
  EntryEditor form;
  form.editing = entry;
  form.taxpayer_name = std::string(entry.taxpayer_name.view());
  form.vkn = std::string(entry.vkn.view());
  form.userid = std::string(entry.userid.view());
  form.note = std::string(entry.note.view());
  replace_editor_form(app, std::move(form));
}

// The pointer leads into app.entries and holds only until that list changes.
const PublicEntry* find_listed_entry(const App& app, std::string_view id) {
  const auto it =
      std::find_if(app.entries.begin(), app.entries.end(), [&](const PublicEntry& e) { return e.id.view() == id; });
  return it == app.entries.end() ? nullptr : &*it;
}

void copy_entry_password(App& app, std::string_view id) {
  if (!app.vault) return;
  // Wiped when it goes out of scope, whatever happened.
  Result<SecretString> password = reveal_password(*app.vault, id);
  if (!password) {
    lock_if_locked(app, kCopy, password.error());
    return;
  }
  Clipboard* clipboard = app.services.clipboard;
  if (!clipboard || !clipboard->set_password(password->view())) {
    report_error(app, kCopy, "Panoya kopyalanamadı.");
    return;
  }
  app.clipboard_clear_at = app.services.clock->monotonic() + kClipboardClearDelay;
  report_info(app, kCopy, "Şifre panoda — 30 saniye içinde otomatik silinecek.");
  const PublicEntry* entry = find_listed_entry(app, id);
  append_audit(app, "copy", entry ? entry->taxpayer_name.view() : std::string_view());
}

std::string entry_delete_key(std::string_view id) { return "kayıt:" + std::string(id); }

void delete_listed_entry(App& app, std::string_view id) {
  if (!app.vault) return;
  const PublicEntry* entry = find_listed_entry(app, id);
  const std::string name = entry ? std::string(entry->taxpayer_name.view()) : std::string();
  // The id outlives the entries it may point into.
  const std::string deleted(id);
  VaultFileStore store(*app.services.files, app.vault_path);
  const Status status = delete_entry(*app.vault, deleted, store);
  if (!status) {
    lock_if_locked(app, kDelete, status.error(), "Silme başarısız (zuna değişmedi): ");
    return;
  }
  report_info(app, kDelete, name + " silindi.");
  append_audit(app, "delete", name);
  if (app.entries_view.selected_id == deleted) app.entries_view.selected_id.reset();
  reload_entries(app);
}

}  // namespace zuna::desktop
