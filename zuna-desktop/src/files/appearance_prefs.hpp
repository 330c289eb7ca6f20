#pragma once
// The appearance preferences in `ayar.json`: the theme and the text scale.
// They live apart from the vault and are never audited. Keys the program
// does not know stay in the file when it is written.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/file_system.hpp"

namespace zuna::desktop {

inline constexpr const char* kPrefsFileName = "ayar.json";

enum class Theme : std::uint8_t { System = 0, Light = 1, Dark = 2 };

// "sistem", "acik" or "koyu", as the file stores it.
std::string_view theme_pref_text(Theme theme) noexcept;

inline constexpr std::array<std::uint32_t, 4> kScaleSteps{90, 100, 115, 130};
inline constexpr std::uint32_t kDefaultScalePercent = 100;

// The nearest step; a tie goes to the smaller one.
std::uint32_t snap_scale_percent(std::uint32_t percent) noexcept;

// One JSON value of the file, kept as read: a number keeps its own digits.
class PrefValue {
 public:
  struct Number {
    std::string text;
  };
  using Array = std::vector<PrefValue>;
  using Object = std::map<std::string, PrefValue>;

  PrefValue() = default;  // null
  static PrefValue boolean(bool value);
  static PrefValue number(std::string text);
  static PrefValue number(std::uint64_t value);
  static PrefValue string(std::string text);
  static PrefValue array(Array elements);
  static PrefValue object(Object members);

  const std::string* as_string() const noexcept;
  const Number* as_number() const noexcept;

  // Compact, members in ascending byte order.
  void write_compact(std::string& out) const;

 private:
  using Payload = std::variant<std::monostate, bool, Number, std::string, std::shared_ptr<const Array>,
                               std::shared_ptr<const Object>>;
  explicit PrefValue(Payload payload) : payload_(std::move(payload)) {}
  Payload payload_;
};

using PrefsMap = PrefValue::Object;

// The file's object; empty when it is missing, unreadable, larger than
// 64 KiB, not UTF-8, not JSON or not an object. Never fails.
PrefsMap read_prefs_map(FileSystem& files, const std::filesystem::path& path);

// Compact JSON with sorted keys and a line feed, written straight to the
// file; no temporary file and no flush.
IoStatus write_prefs_map(FileSystem& files, const std::filesystem::path& path, const PrefsMap& prefs);

// Stores the snapped percent as `olcek`, keeping the other keys.
IoStatus save_scale_pref(FileSystem& files, const std::filesystem::path& path, std::uint32_t percent);

// `tema`: "acik" is Light, "koyu" Dark, anything else System.
Theme load_theme_pref(FileSystem& files, const std::filesystem::path& path);

// `olcek` when it is a non-negative integer, at most 1000 and snapped;
// otherwise 100.
std::uint32_t load_scale_pref(FileSystem& files, const std::filesystem::path& path);

// "dosya bulunamadı", "izin reddedildi" or "beklenmeyen bir sistem hatası".
std::string_view pref_error_reason(const IoError& error) noexcept;

}  // namespace zuna::desktop
