#pragma once
// What the shell needs of the operating system beyond files: environment,
// the single-instance claim, the message box, error texts, the program's
// own path and arguments. One implementation for Linux, one for Windows.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuna::desktop::platform {

// The variable's value as a path; present even when it is empty.
std::optional<std::filesystem::path> environment_path(const char* name);

std::filesystem::path temporary_folder();

enum class InstanceClaim {
  First,           // this copy now holds the name for the rest of its life
  AlreadyRunning,  // another copy holds it
  Unprotected,     // the name could not be made; start without protection
};

// Windows: a named mutex. Linux: an exclusive lock on a file named after the
// mutex text in XDG_RUNTIME_DIR, else in the data folder.
InstanceClaim claim_single_instance(std::string_view mutex_name, const std::filesystem::path& data_folder);

// An information box with an OK button and no owner; returns when dismissed.
// Where no box can be shown the text goes to standard error.
void show_information(std::string_view caption, std::string_view text);
// The same with an error icon.
void show_error(std::string_view caption, std::string_view text);

// The system's message for an error code followed by " (os error N)".
std::string os_error_text(int code);

// The command-line arguments as UTF-8, the program's own path first; an
// argument that is not valid Unicode is empty.
std::vector<std::string> program_arguments(int argc, char** argv);

// The running executable's full path, or the system's error text.
std::expected<std::filesystem::path, std::string> current_executable();

// The font files the screens use, by family in order of preference: DejaVu
// Sans, its bold face and DejaVu Sans Mono; or Segoe UI, Tahoma and Arial,
// their bold faces, and Consolas and Courier New.
struct UiFontFiles {
  std::vector<std::filesystem::path> proportional;
  std::vector<std::filesystem::path> strong;
  std::vector<std::filesystem::path> monospace;
};
UiFontFiles ui_font_files();

}  // namespace zuna::desktop::platform
