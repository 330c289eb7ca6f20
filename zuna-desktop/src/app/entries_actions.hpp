#pragma once
// The entries page's actions on the App: the search, the keyboard
// selection, the renewal and backup reminders, copying a password, the
// two-step delete and opening the editor. The page draws from what these
// give and calls them when a key or button was used.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/records.hpp"

namespace zuna::desktop {

struct App;

inline constexpr std::int64_t kSecondsPerDay = 86400;

// The query: the search text trimmed and folded (app/search_folding.hpp).
// An entry matches when its folded name, tax number and user id joined by
// single blanks contain it.
class EntrySearch {
 public:
  explicit EntrySearch(std::string_view search_text);
  bool matches(const PublicEntry& entry);

 private:
  std::string query_;
  std::string joined_;  // reused from entry to entry
};

// The index of the first match at or after `from`; none past the last.
std::optional<std::size_t> entry_search_filter_next(const std::vector<PublicEntry>& entries, EntrySearch& search,
                                                    std::size_t from);
// The id of the first match at or after `position`, which moves past it;
// none past the last. The keyboard's selection walks these.
std::optional<std::string_view> next_list_match(const std::vector<PublicEntry>& entries, EntrySearch& search,
                                                std::size_t& position);
// The indices of every match, in stored order.
std::vector<std::size_t> matching_entries(const std::vector<PublicEntry>& entries, std::string_view search_text);

// The keyboard keys of the page are taken only while the vault's session is
// open and its idle limit has not passed.
bool entry_keys_active(const App& app);

// Ctrl/Cmd+F, Ctrl/Cmd+N and Esc of one frame, and the focus as it was
// before the page drew.
struct EntryShortcuts {
  bool find = false;
  bool new_entry = false;
  bool escape = false;
  bool search_focused = false;
};
// True when the search field is to lose the keyboard focus.
bool apply_entry_shortcuts(App& app, const EntryShortcuts& keys);

// Whether the arrow keys (and Enter in the search field) select entries in
// this frame: no other field holds the focus, no editor and no import.
bool entry_navigation_allowed(const App& app, bool any_focused, bool search_focused);
// ArrowUp, ArrowDown and Enter (only taken in the search field).
void apply_entry_navigation(App& app, bool up, bool down, bool enter);

// Whole days until `due`, rounded toward minus infinity.
std::int64_t days_until(std::int64_t due, std::int64_t now) noexcept;

struct RotationItem {
  std::string id;
  std::string taxpayer_name;
  std::int64_t days = 0;
  bool overdue = false;
};
// Passwords whose renewal date has passed, the longest overdue first, and
// those due within 8 days, the soonest first.
struct RotationReminder {
  std::vector<RotationItem> overdue;
  std::vector<RotationItem> due_soon;
  bool empty() const { return overdue.empty() && due_soon.empty(); }
};
RotationReminder rotation_reminder(const std::vector<PublicEntry>& entries, std::int64_t now);
// "{} gün gecikmiş", "süresi doldu", "{} gün kaldı" or "bugün doluyor".
std::string rotation_item_state(const RotationItem& item);
// "Rotasyon: {} gecikmiş · {} yaklaşıyor".
std::string rotation_status_text(const RotationReminder& reminder);

// The table's renewal state of an entry: "şifre süresi geldi" (overdue),
// "şifre: bugün" or "şifre: {} gün" (soon), or nothing.
struct RotationBadge {
  std::string text;
  bool overdue = false;
};
std::optional<RotationBadge> rotation_badge(const PublicEntry& entry, std::int64_t now);

inline constexpr std::int64_t kBackupReminderAfter = 1209600;  // 14 days
enum class BackupReminder { None, MarkerUnreadable, Missing };
// For the "yönetici" only; `now` in Unix seconds.
BackupReminder backup_reminder(const App& app, std::int64_t now);

// "Yeni kayıt" and Ctrl/Cmd+N: an empty form for a new entry.
void open_new_entry(App& app);
// "Düzenle": the form filled from the entry, the password and the renewal
// period empty (both kept when left so).
void open_entry_for_change(App& app, const PublicEntry& entry);

// The entry with that id in `entries`, or none.
const PublicEntry* find_listed_entry(const App& app, std::string_view id);

// "Şifre kopyala": the password onto the clipboard, replaced after 30 s.
void copy_entry_password(App& app, std::string_view id);

// The delete button's key of an entry: "kayıt:" and its id.
std::string entry_delete_key(std::string_view id);
// The second click of "Sil" on the entry.
void delete_listed_entry(App& app, std::string_view id);

}  // namespace zuna::desktop
