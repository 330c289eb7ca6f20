#include "files/backup_marker.hpp"

#include <array>
#include <limits>
#include <string_view>

#include "files/path_text.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/json_writer.hpp"

namespace zuna::desktop {
namespace {

constexpr std::array<std::string_view, 5> kFields{"son_kopya", "son_export", "klasor", "kopya_dosya", "kopya_sha"};
// The marker has no size limit of its own; this only keeps `limit + 1` finite.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max() - 1;

json::ReadResult<void> read_optional(json::Reader& reader, std::optional<std::int64_t>& out) {
  auto null = reader.read_null_if_present();
  if (!null) return std::unexpected(null.error());
  if (*null) return {};
  auto value = reader.read_i64();
  if (!value) return std::unexpected(value.error());
  out = *value;
  return {};
}

json::ReadResult<void> read_optional(json::Reader& reader, std::optional<std::string>& out) {
  auto null = reader.read_null_if_present();
  if (!null) return std::unexpected(null.error());
  if (*null) return {};
  std::string value;
  if (auto r = reader.read_string(value); !r) return r;
  out = std::move(value);
  return {};
}

json::ReadResult<Marker> parse_marker(std::string_view text) {
  json::Reader reader(text);
  Marker marker;
  auto read_field = [&](std::size_t i) -> json::ReadResult<void> {
    switch (i) {
      case 0: return read_optional(reader, marker.son_kopya);
      case 1: return read_optional(reader, marker.son_export);
      case 2: return read_optional(reader, marker.klasor);
      case 3: return read_optional(reader, marker.kopya_dosya);
      default: return read_optional(reader, marker.kopya_sha);
    }
  };
  // A missing member is none.
  auto on_missing = [](std::size_t) -> json::ReadResult<void> { return {}; };
  if (auto r = json::read_record(reader, "Marker", kFields, read_field, on_missing); !r) {
    return std::unexpected(r.error());
  }
  if (auto r = reader.finish(); !r) return std::unexpected(r.error());
  return marker;
}

void write_value(std::string& out, std::int64_t value) { json::write_int(out, value); }
void write_value(std::string& out, const std::string& value) { json::write_string(out, value); }

template <typename T>
void write_member(std::string& out, std::string_view key, const std::optional<T>& value) {
  out += "  ";
  json::write_string(out, key);
  out += ": ";
  if (value) {
    write_value(out, *value);
  } else {
    out += "null";
  }
}

}  // namespace

LoadedMarker load_backup_marker(FileSystem& files, const std::filesystem::path& path) {
  auto text = files.read_file(path, kUnlimited);
  if (!text) return {};
  auto marker = parse_marker(*text);
  if (!marker) return LoadedMarker{Marker{}, true};
  return LoadedMarker{std::move(*marker), false};
}

std::string backup_marker_text(const Marker& marker) {
  std::string out = "{\n";
  write_member(out, kFields[0], marker.son_kopya);
  out += ",\n";
  write_member(out, kFields[1], marker.son_export);
  out += ",\n";
  write_member(out, kFields[2], marker.klasor);
  out += ",\n";
  write_member(out, kFields[3], marker.kopya_dosya);
  out += ",\n";
  write_member(out, kFields[4], marker.kopya_sha);
  out += "\n}";
  return out;
}

IoStatus write_backup_marker(FileSystem& files, const std::filesystem::path& path, const Marker& marker) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    if (auto r = files.create_folders(folder); !r) return r;
  }
  const std::filesystem::path temporary = with_extension(path, "json.tmp");
  auto file = files.create_private_file(temporary);
  if (!file) return std::unexpected(std::move(file).error());
  if (auto r = (*file)->write(backup_marker_text(marker)); !r) return r;
  if (auto r = (*file)->sync(); !r) return r;
  if (auto r = (*file)->close(); !r) return r;
  // The rename replaces the old marker in one step; deleting it first would
  // lose the backup folder whenever the rename then failed. A failed rename
  // leaves the temporary file.
  if (auto r = files.rename_replacing(temporary, path); !r) return r;
  files.sync_folder(folder);
  return {};
}

}  // namespace zuna::desktop
