#include "files/vault_copy.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "files/durable_write.hpp"
#include "files/file_reads.hpp"
#include "platform/local_time.hpp"
#include "zuna/civil_time.hpp"
#include "zuna/keys.hpp"

namespace zuna::desktop {
namespace {

// A view, not a copy: `text` must outlive the span.
std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::unexpected<std::string> failed(std::string_view what, const IoError& error) {
  return std::unexpected(std::string(what) + error.text);
}

// The local time zone's offset from UTC at that moment, in seconds, as the
// system knows it.
std::optional<std::int64_t> utc_offset_at(std::int64_t unix_seconds) {
  const std::optional<std::tm> converted = local_calendar_time(unix_seconds);
  if (!converted) return std::nullopt;
  const std::tm& local = *converted;
  const std::int64_t local_seconds =
      days_from_civil(static_cast<std::int64_t>(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday) *
          86400 +
      local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return local_seconds - unix_seconds;
}

// Seconds of 0000-01-01 and of 10000-01-01, with a day to spare for the
// time zone.
constexpr std::int64_t kEarliestStamped = -62167219200 - 86400;
constexpr std::int64_t kLatestStamped = 253402300800 + 86400;
// The system calendars hold every year from 1970 to 2999.
constexpr std::int64_t kLatestSystemTime = 32503679999;

// Local time by the proleptic Gregorian calendar; outside the years the
// system converts, the offset of the nearest year it does.
std::optional<CivilTime> local_civil_time(std::int64_t unix_seconds) {
  // Past these bounds no offset of up to a day can bring the year into 0 to 9999. The exact year
  // is tested in vault_copy_file_name.
  if (unix_seconds < kEarliestStamped || unix_seconds > kLatestStamped) return std::nullopt;
  std::optional<std::int64_t> offset = utc_offset_at(unix_seconds);
  // A time in the year 3500 that the system cannot convert takes the offset of the last second of
  // 2999; one before 1970 takes that of second 0. If even that fails, UTC is used.
  if (!offset) offset = utc_offset_at(std::clamp<std::int64_t>(unix_seconds, 0, kLatestSystemTime));
  return civil_from_unix(unix_seconds + offset.value_or(0));
}

}  // namespace

// Two calls within one second give the same name, and the second copy then fails, because
// write_new_file does not overwrite.
std::string vault_copy_file_name(std::int64_t unix_seconds) {
  const std::optional<CivilTime> local = local_civil_time(unix_seconds);
  std::string stamp;
  // The stamp always has 17 characters, as in "2024-03-05-070809", so it fits the buffer.
  if (local && local->year >= 0 && local->year <= 9999) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d-%02d%02d%02d", static_cast<long long>(local->year),
                  local->month, local->day, local->hour, local->minute, local->second);
    stamp = buffer;
  } else {
    stamp = std::to_string(unix_seconds);
  }
  return "zarvel-kopya-" + stamp + ".json";
}

std::expected<VaultCopy, std::string> copy_vault_to_folder(FileSystem& files, const std::filesystem::path& vault,
                                                           const std::filesystem::path& folder,
                                                           std::int64_t unix_seconds) {
  auto info = files.metadata(vault);
  if (!info) return failed("zuna dosyası okunamadı: ", info.error());
  if (info->size > kMaxFileBytes) return std::unexpected(std::string("zuna dosyası sınırın üstünde — kopyalanmadı"));
  auto bytes = read_own_file(files, vault, kMaxFileBytes);
  if (!bytes) {
    // None: the file grew between the two looks.
    if (!bytes.error().error) return std::unexpected(std::string("zuna dosyası sınırın üstünde — kopyalanmadı"));
    return failed("zuna dosyası okunamadı: ", *bytes.error().error);
  }

  const std::filesystem::path copy = folder / vault_copy_file_name(unix_seconds);
  if (auto r = write_new_file(files, copy, *bytes); !r) {
    return failed(r.error().step == WriteStep::Write ? "kopya yazılamadı: " : "kopya diske yazılamadı: ", r.error().error);
  }

  // The backup folder is the operator's: the copy is read as any file there.
  auto read_back = read_chosen_file(files, copy, kMaxFileBytes);
  if (!read_back) {
    if (!read_back.error().error) {
      return std::unexpected(std::string("kopya geri okunamadı: okunan içerik zuna dosyasından farklı"));
    }
    return failed("kopya geri okunamadı: ", *read_back.error().error);
  }
  std::string digest = sha256_hex(as_bytes(*read_back));
  if (digest != sha256_hex(as_bytes(*bytes))) {
    return std::unexpected(std::string("kopya geri okunamadı: okunan içerik zuna dosyasından farklı"));
  }
  return VaultCopy{copy, std::move(digest)};
}

}  // namespace zuna::desktop
