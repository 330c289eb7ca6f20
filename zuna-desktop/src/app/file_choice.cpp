#include "app/file_choice.hpp"

#include <array>
#include <string>
#include <utility>

#include "app/action_notices.hpp"

namespace zuna::desktop {

std::span<const FileFilter> backup_file_filters() {
  static const std::array<FileFilter, 1> filters{{{"Zarvel yedeği", {"json"}}}};
  return filters;
}

std::span<const FileFilter> import_list_filters() {
  static const std::array<FileFilter, 1> filters{{{"Mükellef listesi", {"csv", "xlsx", "txt"}}}};
  return filters;
}

std::span<const FileFilter> audit_report_filters() {
  static const std::array<FileFilter, 1> filters{{{"HTML raporu", {"html"}}}};
  return filters;
}

std::optional<std::filesystem::path> chosen_path(App& app, std::string_view action,
                                                 IoResult<std::optional<std::filesystem::path>> chosen) {
  if (!chosen) {
    report_error(app, action, "Dosya penceresi açılamadı: " + chosen.error().text);
    return std::nullopt;
  }
  return std::move(*chosen);
}

}  // namespace zuna::desktop
