#pragma once
// Importing a taxpayer list: the file chosen and read into a preview, and
// the preview confirmed into the vault in one change, or cancelled.

#include <cstddef>
#include <filesystem>

#include "app/forms.hpp"
#include "zuna/import/import_model.hpp"

namespace zuna::desktop {

struct App;

// What the readers may take from one file.
inline constexpr ImportLimits kImportLimits{};

// "İçe aktar": the open dialog, then the chosen file into the preview.
void import_pick_file(App& app);
// Reads the list at `path` into the preview, replacing a waiting one, or
// puts why not on the error line.
void import_file(App& app, const std::filesystem::path& path);

// The accent button: the preview's rows that are new go into the vault in
// one save.
void confirm_import(App& app);
// "Vazgeç": the preview goes with its row passwords.
void cancel_import(App& app);

// Rows whose tax number, trimmed, is not empty and is no valid VKN (10
// bytes) or TCKN (11 bytes).
std::size_t check_digit_failures(const ImportPreview& preview);

}  // namespace zuna::desktop
