/*
 * Copies the vault file into a folder under a name stamped with the local time, and reports
 * success only after the copy has been read back and its SHA-256 matches that of the bytes first
 * read. The source is measured, read whole into memory, written to a new file, synced and closed
 * in that order; the first step that fails, apart from the folder sync, ends the copy with a
 * message for the user. The stamp comes from calendar arithmetic done here, with the system asked
 * just for the zone offset.
 */
#include "vault_copy.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <span>

#include "zuna/keys.hpp"

namespace zuna::desktop {
namespace {

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::unexpected<std::string> failed(std::string_view what, const IoError& error) {
  return std::unexpected(std::string(what) + error.text);
}

struct CivilTime {
  std::int64_t year;
  unsigned month, day, hour, minute, second;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
  // Years are counted from March, so that the leap day falls at the end: 1970-01-01 belongs to
  // year 1969, which is year 369 of era 4, day 306, and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilTime civil_from_seconds(std::int64_t seconds) noexcept {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds towards zero, so a moment before 1970 borrows a day: -1 gives day -1 and
  // 86399, thus 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // `mp` is 0 for March, so 10 and 11 are January and February, which belong to the following
  // civil year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  const auto r = static_cast<unsigned>(rest);
  return CivilTime{y, m, d, r / 3600, r / 60 % 60, r % 60};
}

// The local time zone's offset from UTC at that moment, in seconds, as the
// system knows it.
std::optional<std::int64_t> utc_offset_at(std::int64_t unix_seconds) {
  std::tm local{};
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
#ifdef _WIN32
  if (localtime_s(&local, &t) != 0) return std::nullopt;
#else
  if (localtime_r(&t, &local) == nullptr) return std::nullopt;
#endif
  const std::int64_t local_seconds =
      days_from_civil(static_cast<std::int64_t>(local.tm_year) + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) *
          86400 +
      local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // The local clock reading was counted as if it were UTC; at second 0 a clock showing 03:00 gives
  // 10800.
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
  // The bounds are a day wider than the years 0 to 9999, so the caller still has to test the local
  // year.
  if (unix_seconds < kEarliestStamped || unix_seconds > kLatestStamped) return std::nullopt;
  std::optional<std::int64_t> offset = utc_offset_at(unix_seconds);
  // A refused moment before 1970 takes the offset of second 0; if that fails as well, the stamp is
  // in UTC.
  if (!offset) offset = utc_offset_at(std::clamp<std::int64_t>(unix_seconds, 0, kLatestSystemTime));
  return civil_from_seconds(unix_seconds + offset.value_or(0));
}

}  // namespace

std::string vault_copy_file_name(std::int64_t unix_seconds) {
  const std::optional<CivilTime> local = local_civil_time(unix_seconds);
  std::string stamp;
  if (local && local->year >= 0 && local->year <= 9999) {
    char buffer[32];
    // The year test above keeps this at 17 characters; 1700000000 at UTC gives 2023-11-14-221320.
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u-%02u%02u%02u", static_cast<long long>(local->year),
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
  // Tested before reading, so that an oversized file is not loaded into memory first.
  if (info->size > kMaxVaultCopyBytes) return std::unexpected(std::string("zuna dosyası sınırın üstünde — kopyalanmadı"));
  auto bytes = files.read_file(vault, kMaxVaultCopyBytes);
  if (!bytes) return failed("zuna dosyası okunamadı: ", bytes.error());
  // The file grew between the two looks.
  if (bytes->size() > kMaxVaultCopyBytes) {
    return std::unexpected(std::string("zuna dosyası sınırın üstünde — kopyalanmadı"));
  }

  const std::filesystem::path copy = folder / vault_copy_file_name(unix_seconds);
  auto file = files.create_new_file(copy);
  if (!file) return failed("kopya yazılamadı: ", file.error());
  if (auto r = (*file)->write(*bytes); !r) return failed("kopya yazılamadı: ", r.error());
  // Synced before closing, since written data may still sit in the system's cache.
  if (auto r = (*file)->sync(); !r) return failed("kopya diske yazılamadı: ", r.error());
  if (auto r = (*file)->close(); !r) return failed("kopya diske yazılamadı: ", r.error());
  // The copy's name in the folder must survive a power cut too.
  files.sync_folder(folder);

  auto read_back = files.read_file(copy, kMaxVaultCopyBytes);
  if (!read_back) return failed("kopya geri okunamadı: ", read_back.error());
  // This digest is of what the folder now holds, and goes to the caller once it agrees with the
  // source bytes in memory.
  std::string digest = sha256_hex(as_bytes(*read_back));
  if (digest != sha256_hex(as_bytes(*bytes))) {
    return std::unexpected(std::string("kopya geri okunamadı: okunan içerik zuna dosyasından farklı"));
  }
  return VaultCopy{copy, std::move(digest)};
}

}  // namespace zuna::desktop
