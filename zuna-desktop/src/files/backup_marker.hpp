#pragma once
// The backup marker `yedek.json`: what the program knows of the copies in
// the backup folder and of the last exported backup.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.hpp"

namespace zuna::desktop {

inline constexpr const char* kMarkerFileName = "yedek.json";

struct Marker {
  std::optional<std::int64_t> son_kopya;   // Unix seconds of the last copy
  std::optional<std::int64_t> son_export;  // Unix seconds of the last export
  std::optional<std::string> klasor;       // the backup folder; none: no copies
  std::optional<std::string> kopya_dosya;  // file name of the last copy
  std::optional<std::string> kopya_sha;    // its SHA-256 as read back, hex
  friend bool operator==(const Marker&, const Marker&) = default;
};

struct LoadedMarker {
  Marker marker;
  // The file was read but did not parse; the automatic copy pauses.
  bool unreadable = false;
};

// A missing or unreadable file gives the empty marker, still readable; one
// larger than 64 KiB counts as read but not parsed.
LoadedMarker load_backup_marker(FileSystem& files, const std::filesystem::path& path);

// The file's text: pretty JSON, one member per line, no final line feed.
std::string backup_marker_text(const Marker& marker);

// Written to `yedek.json.tmp`, flushed, then renamed over `yedek.json`, so
// that the old marker stays whole until the new one is on the disk.
IoStatus write_backup_marker(FileSystem& files, const std::filesystem::path& path, const Marker& marker);

}  // namespace zuna::desktop
