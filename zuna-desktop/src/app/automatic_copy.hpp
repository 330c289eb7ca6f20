#pragma once
// The automatic copy of the vault file into the backup folder: at most once
// every 20 hours, an attempt at most once an hour, and paused for the run
// while the marker could not be read.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "files/backup_marker.hpp"
#include "files/vault_copy.hpp"
#include "platform/file_system.hpp"
#include "zuna/clock.hpp"

namespace zuna::desktop {

struct App;

inline constexpr std::int64_t kAutoCopyIntervalSecs = 72000;
inline constexpr std::chrono::seconds kAutoCopyAttemptGap{3600};

// The App's fields the copy reads and writes.
struct AutomaticCopyFields {
  Marker& marker;
  bool marker_unreadable = false;
  std::optional<std::chrono::nanoseconds>& last_copy_attempt;  // monotonic
};

// What the frame shows and records after the step.
struct AutomaticCopyReport {
  std::optional<std::string> info_text;
  // The target of the audit event "backup-oto", when one is due.
  std::optional<std::string> audit_target;
};

// Puts a copy just taken into the marker: the time, the copy's file name
// and its digest. Gives the copy's label for the notices and the audit log,
// "?" when its name cannot be shown.
std::string record_copy_in_marker(Marker& marker, VaultCopy copy, std::int64_t copied_at);

// Whether a copy is due now: a folder is set, the last copy is 72000 s old
// (or dated in the future, from a clock that was wrong), and the last
// attempt is an hour old.
bool automatic_copy_due(const Marker& marker, std::int64_t now_unix,
                        const std::optional<std::chrono::nanoseconds>& last_copy_attempt,
                        std::chrono::nanoseconds now_monotonic);

// One frame's step; `data_folder` holds the vault file and the marker.
AutomaticCopyReport run_automatic_copy(FileSystem& files, const Clock& clock, const std::filesystem::path& data_folder,
                                       AutomaticCopyFields fields);

// The frame's step on the App: its notice goes to the info line, a copy or
// a failed marker write after one is recorded as "backup-oto".
void automatic_copy_step(App& app);

}  // namespace zuna::desktop
