#pragma once
// The audit log on disk, `audit.jsonl` in the data folder: loaded at start,
// where a damaged file is set aside instead of stopping the program, and
// rewritten whole after every event.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.hpp"
#include "zuna/audit.hpp"
#include "zuna/file_limits.hpp"

namespace zuna::desktop {

inline constexpr const char* kAuditFileName = "audit.jsonl";
inline constexpr std::string_view kUnknownActor = "bilinmiyor";

struct LoadedAuditLog {
  AuditLog log;
  // For the error line, when the file was damaged.
  std::optional<std::string> message;
};

LoadedAuditLog load_audit_log(FileSystem& files, const std::filesystem::path& path, const Clock& clock);

// Rewrites the whole file, keeping the previous version beside it; the
// error is the system's.
IoStatus write_audit_log(FileSystem& files, const std::filesystem::path& path, const AuditLog& log);

}  // namespace zuna::desktop
