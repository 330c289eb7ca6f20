#include "files/appearance_prefs.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "files/file_reads.hpp"
#include "zuna/error.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/json_writer.hpp"

namespace zuna::desktop {
namespace {

constexpr std::string_view kThemeKey = "tema";
constexpr std::string_view kScaleKey = "olcek";
constexpr std::uint64_t kLargestScaleRead = 1000;
// A few keys fill a few dozen bytes; a larger file is no settings file of
// ours and counts as unusable.
constexpr std::uint64_t kLargestPrefsFile = 64 * 1024;

// Declared ahead because objects and values read each other recursively. `text` must be the very
// text the reader was made on, since numbers are cut out of it by position.
json::ReadResult<PrefValue> read_value(json::Reader& reader, std::string_view text);

json::ReadResult<PrefValue::Object> read_object(json::Reader& reader, std::string_view text) {
  ZUNA_CHECK(reader.begin_object());
  PrefValue::Object members;
  std::string key;
  for (;;) {
    // A false `more` is the closing brace; otherwise the name is in `key` and the reader stands
    // before its value.
    ZUNA_TRY(auto more, reader.next_key(key));
    if (!more) return members;
    ZUNA_TRY(auto value, read_value(reader, text));
    // A repeated key: the last one counts.
    members.insert_or_assign(key, std::move(value));
  }
}

json::ReadResult<PrefValue> read_value(json::Reader& reader, std::string_view text) {
  ZUNA_TRY(auto type, reader.peek());
  switch (type) {
    case json::Type::Object: {
      ZUNA_TRY(auto members, read_object(reader, text));
      return PrefValue::object(std::move(members));
    }
    case json::Type::Array: {
      ZUNA_CHECK(reader.begin_array());
      PrefValue::Array elements;
      for (;;) {
        ZUNA_TRY(auto more, reader.next_element());
        if (!more) return PrefValue::array(std::move(elements));
        auto value = read_value(reader, text);
        if (!value) return value;
        elements.push_back(std::move(*value));
      }
    }
    case json::Type::String: {
      std::string value;
      ZUNA_CHECK(reader.read_string(value));
      return PrefValue::string(std::move(value));
    }
    case json::Type::Number: {
      // peek() has passed the white space, so the number starts here.
      const std::size_t start = reader.position();
      // The number is skipped, not converted, and its characters are copied from the text. So 1.50
      // or 1e3 is written back just as it was, with no rounding.
      ZUNA_CHECK(reader.skip_value());
      return PrefValue::number(std::string(text.substr(start, reader.position() - start)));
    }
    case json::Type::Bool: {
      ZUNA_TRY(auto b, reader.read_bool());
      return PrefValue::boolean(b);
    }
    case json::Type::Null: {
      ZUNA_CHECK(reader.read_null_if_present());
      return PrefValue();
    }
  }
  // Each case above returns, so this is reached only by a type outside those listed.
  return PrefValue();
}

// A number written as plain decimal digits that fits 64 bits.
std::optional<std::uint64_t> plain_unsigned(const PrefValue::Number& number) {
  const std::string& digits = number.text;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text has to be used up: "1.5" stops at the point, "1e2" at the letter, "-5" fails at
  // its sign, and a value beyond 64 bits gives a range error. For the scale they all lead to the
  // default.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view theme_pref_text(Theme theme) noexcept {
  switch (theme) {
    case Theme::Light: return "acik";
    case Theme::Dark: return "koyu";
    case Theme::System: break;
  }
  return "sistem";
}

std::uint32_t snap_scale_percent(std::uint32_t percent) noexcept {
  // The smaller number is taken from the larger, because an unsigned difference below zero would
  // wrap to a huge distance. For 108 the distances are 18, 8, 7 and 22, so 115 wins; 95 lies 5
  // from both 90 and 100 and stays at 90.
  const auto distance = [percent](std::uint32_t step) {
    return percent > step ? percent - step : step - percent;
  };
  // The steps ascend, and only a strictly nearer step replaces the one
  // found so far, so a tie keeps the smaller step.
  std::uint32_t best = kScaleSteps[0];
  for (std::uint32_t step : kScaleSteps) {
    if (distance(step) < distance(best)) best = step;
  }
  return best;
}

PrefValue PrefValue::boolean(bool value) { return PrefValue(Payload(value)); }
PrefValue PrefValue::number(std::string text) { return PrefValue(Payload(Number{std::move(text)})); }
PrefValue PrefValue::number(std::uint64_t value) { return number(std::to_string(value)); }
PrefValue PrefValue::string(std::string text) { return PrefValue(Payload(std::move(text))); }
PrefValue PrefValue::array(Array elements) {
  // Copies of the value share these elements through the pointer instead of duplicating them; they
  // are const, so no copy can change what another one sees.
  return PrefValue(Payload(std::make_shared<const Array>(std::move(elements))));
}
PrefValue PrefValue::object(Object members) {
  return PrefValue(Payload(std::make_shared<const Object>(std::move(members))));
}

const std::string* PrefValue::as_string() const noexcept { return std::get_if<std::string>(&payload_); }
const PrefValue::Number* PrefValue::as_number() const noexcept { return std::get_if<Number>(&payload_); }

// Appends to `out` without clearing it, which lets the nested calls build one text. The key order
// is that of the map, so a file with both preferences reads {"olcek":115,"tema":"koyu"}.
void PrefValue::write_compact(std::string& out) const {
  if (std::holds_alternative<std::monostate>(payload_)) {
    out += "null";
  } else if (const bool* b = std::get_if<bool>(&payload_)) {
    out += *b ? "true" : "false";
  } else if (const Number* n = as_number()) {
    out += n->text;
  } else if (const std::string* s = as_string()) {
    json::write_string(out, *s);
  } else if (const auto* array = std::get_if<std::shared_ptr<const Array>>(&payload_)) {
    out += '[';
    bool first = true;
    for (const PrefValue& element : **array) {
      if (!first) out += ',';
      first = false;
      element.write_compact(out);
    }
    out += ']';
  } else if (const auto* object = std::get_if<std::shared_ptr<const Object>>(&payload_)) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : **object) {
      if (!first) out += ',';
      first = false;
      json::write_string(out, key);
      out += ':';
      value.write_compact(out);
    }
    out += '}';
  }
}

PrefsMap read_prefs_map(FileSystem& files, const std::filesystem::path& path) {
  auto text = read_own_file(files, path, kLargestPrefsFile);
  if (!text) return {};
  json::Reader reader(*text);
  auto type = reader.peek();
  if (!type || *type != json::Type::Object) return {};
  auto members = read_object(reader, *text);
  if (!members || !reader.finish()) return {};
  return std::move(*members);
}

IoStatus write_prefs_map(FileSystem& files, const std::filesystem::path& path, const PrefsMap& prefs) {
  const std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent folder, and then there is nothing to create.
  if (!folder.empty()) {
    ZUNA_CHECK(files.create_folders(folder));
  }
  std::string text;
  PrefValue::object(prefs).write_compact(text);
  text += '\n';
  ZUNA_TRY(auto file, files.create_private_file(path));
  ZUNA_CHECK((file)->write(text));
  // The result of closing is returned too, so a failure that shows only then still reaches the
  // caller.
  return (file)->close();
}

IoStatus save_scale_pref(FileSystem& files, const std::filesystem::path& path, std::uint32_t percent) {
  PrefsMap prefs = read_prefs_map(files, path);
  // Only this member is replaced. When there is no file yet, the map starts empty and the new file
  // holds `olcek` alone.
  prefs.insert_or_assign(std::string(kScaleKey), PrefValue::number(snap_scale_percent(percent)));
  return write_prefs_map(files, path, prefs);
}

Theme load_theme_pref(FileSystem& files, const std::filesystem::path& path) {
  const PrefsMap prefs = read_prefs_map(files, path);
  const auto it = prefs.find(std::string(kThemeKey));
  if (it == prefs.end()) return Theme::System;
  // Null when `tema` holds something other than a string, hence the test before each comparison.
  const std::string* text = it->second.as_string();
  if (text && *text == "acik") return Theme::Light;
  if (text && *text == "koyu") return Theme::Dark;
  return Theme::System;
}

std::uint32_t load_scale_pref(FileSystem& files, const std::filesystem::path& path) {
  const PrefsMap prefs = read_prefs_map(files, path);
  const auto it = prefs.find(std::string(kScaleKey));
  if (it == prefs.end()) return kDefaultScalePercent;
  const PrefValue::Number* number = it->second.as_number();
  const std::optional<std::uint64_t> value = number ? plain_unsigned(*number) : std::nullopt;
  if (!value) return kDefaultScalePercent;
  // Capped before the narrowing to 32 bits: 4294967396 would otherwise wrap to 100 and look like a
  // valid scale. Capped to 1000, it snaps to 130.
  return snap_scale_percent(static_cast<std::uint32_t>(std::min(*value, kLargestScaleRead)));
}

std::string_view pref_error_reason(const IoError& error) noexcept {
  switch (error.kind) {
    case IoErrorKind::NotFound: return "dosya bulunamadı";
    case IoErrorKind::PermissionDenied: return "izin reddedildi";
    // Other kinds share the general text below, so a new kind needs no change here unless it
    // deserves its own words.
    default: break;
  }
  return "beklenmeyen bir sistem hatası";
}

}  // namespace zuna::desktop
