/*
 * Turns a record of five optional members into JSON text and back, and keeps it in a file. Loading
 * reads the file under a size limit and then parses it; a failure at either step discards what was
 * read so far, so the caller gets a complete marker or an empty one. Writing builds the whole text
 * first and replaces the file through a temporary one. Both directions share one table of names.
 */
#include "files/backup_marker.hpp"

#include <array>
#include <string_view>
#include <type_traits>

#include "files/durable_write.hpp"
#include "files/file_reads.hpp"
#include "files/path_text.hpp"
#include "zuna/error.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/json_writer.hpp"

namespace zuna::desktop {
namespace {

// Position matters: the switch in parse_marker and the calls in backup_marker_text use these
// indices, so a new order here has to be carried into both.
constexpr std::array<std::string_view, 5> kFields{"son_kopya", "son_export", "klasor", "kopya_dosya", "kopya_sha"};
// The marker fills a few hundred bytes; a larger file is no marker of ours
// and counts as one that does not parse.
constexpr std::uint64_t kLargestMarkerFile = 64 * 1024;

// Null leaves `out` untouched, so it must come in empty, as the members of parse_marker's fresh
// marker do.
json::ReadResult<void> read_optional(json::Reader& reader, std::optional<std::int64_t>& out) {
  ZUNA_TRY(auto null, reader.read_null_if_present());
  if (null) return {};
  ZUNA_TRY(auto value, reader.read_i64());
  out = value;
  return {};
}

json::ReadResult<void> read_optional(json::Reader& reader, std::optional<std::string>& out) {
  ZUNA_TRY(auto null, reader.read_null_if_present());
  if (null) return {};
  std::string value;
  ZUNA_CHECK(reader.read_string(value));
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
      // Index 4, `kopya_sha`; a sixth name would also land here until it had its own case.
      default: return read_optional(reader, marker.kopya_sha);
    }
  };
  // A missing member is none.
  auto on_missing = [](std::size_t) -> json::ReadResult<void> { return {}; };
  ZUNA_CHECK(json::read_record(reader, "Marker", kFields, read_field, on_missing));
  ZUNA_CHECK(reader.finish());
  return marker;
}

// The branch is picked at compile time, as a plain `if` would have to compile both writer calls
// for either type.
template <typename T>
void write_member(json::PrettyWriter& w, std::string_view key, const std::optional<T>& value) {
  w.key(key);
  if (!value) {
    w.null();
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.string(*value);
  } else {
    w.int64(*value);
  }
}

}  // namespace

LoadedMarker load_backup_marker(FileSystem& files, const std::filesystem::path& path) {
  auto text = read_own_file(files, path, kLargestMarkerFile);
  // A failure without an error means over the limit: 65,537 bytes set the flag, a system error
  // does not.
  if (!text) return text.error().error ? LoadedMarker{} : LoadedMarker{Marker{}, true};
  auto marker = parse_marker(*text);
  if (!marker) return LoadedMarker{Marker{}, true};
  return LoadedMarker{std::move(*marker), false};
}

std::string backup_marker_text(const Marker& marker) {
  std::string out;
  json::PrettyWriter w(out);
  w.open_object();
  // None is written as null, which read_optional turns back into none.
  write_member(w, kFields[0], marker.son_kopya);
  write_member(w, kFields[1], marker.son_export);
  write_member(w, kFields[2], marker.klasor);
  write_member(w, kFields[3], marker.kopya_dosya);
  write_member(w, kFields[4], marker.kopya_sha);
  w.close_object();
  return out;
}

IoStatus write_backup_marker(FileSystem& files, const std::filesystem::path& path, const Marker& marker) {
  // A failed rename leaves the temporary file beside the old marker.
  return replace_file(files, path, with_extension(path, "json.tmp"), backup_marker_text(marker));
}

}  // namespace zuna::desktop
