#pragma once
// The file dialogs of the actions: the filters each one offers, and the path
// the operator chose.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "platform/file_dialog.hpp"

namespace zuna::desktop {

struct App;

// A backup file, as the set-up and the merge open one and the export saves one.
std::span<const FileFilter> backup_file_filters();
// A taxpayer list to import.
std::span<const FileFilter> import_list_filters();
// The audit report.
std::span<const FileFilter> audit_report_filters();

// The path the operator chose; none when the dialog was cancelled or could
// not be shown, and then the error line says why, as `action`'s.
std::optional<std::filesystem::path> chosen_path(App& app, std::string_view action,
                                                 IoResult<std::optional<std::filesystem::path>> chosen);

}  // namespace zuna::desktop
