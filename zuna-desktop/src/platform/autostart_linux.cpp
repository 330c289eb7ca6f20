#include <optional>
#include <string>

#include "platform/autostart.hpp"
#include "platform/environment.hpp"
#include "platform/file_system.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop {
namespace {

constexpr const char* kEntryName = "zarvel.desktop";
// Far more than the entry the program writes; anything longer is not it.
constexpr std::uint64_t kLargestEntry = 65536;

// $XDG_CONFIG_HOME when it names an absolute folder, else ~/.config.
std::optional<std::filesystem::path> autostart_folder() {
  if (auto config = environment_path("XDG_CONFIG_HOME"); config && config->is_absolute()) {
    return *config / "autostart";
  }
  if (auto home = environment_path("HOME"); home && !home->empty()) return *home / ".config" / "autostart";
  return std::nullopt;
}

// The Exec line's argument for the path: quoted, with the characters that
// a quoted argument and then the file's own string escaping reserve
// escaped, and "%" doubled so it is no field code. None for a path that is
// not UTF-8 or holds a control character, which the line cannot carry.
std::optional<std::string> quoted_exec_argument(const std::string& path) {
  if (path.empty() || !is_valid_utf8(path)) return std::nullopt;
  std::string out = "\"";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return std::nullopt;
    switch (c) {
      case '"':
      case '`':
      case '$': out += "\\\\"; out += c; break;  // one backslash, doubled by the file
      case '\\': out += "\\\\\\\\"; break;
      case '%': out += "%%"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::optional<std::string> entry_for(const std::filesystem::path& program) {
  const std::optional<std::string> argument = quoted_exec_argument(program.native());
  if (!argument) return std::nullopt;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Zarvel\n"
         "Exec=" + *argument + " --tepsi\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::unexpected<AutostartFailure> file_failure(std::string text) {
  return std::unexpected(AutostartFailure{AutostartFailure::Kind::File, {}, 0, std::move(text)});
}

class XdgAutostart final : public Autostart {
 public:
  bool enabled_for(const std::filesystem::path& program) override {
    const std::optional<std::string> entry = entry_for(program);
    const std::optional<std::filesystem::path> folder = autostart_folder();
    if (!entry || !folder) return false;
    auto text = files_.read_regular_file(*folder / kEntryName, kLargestEntry);
    return text && *text == *entry;
  }

  AutostartStatus enable(const std::filesystem::path& program) override {
    const std::optional<std::string> entry = entry_for(program);
    if (!entry) return std::unexpected(AutostartFailure{AutostartFailure::Kind::Unrepresentable, {}, 0, {}});
    const std::optional<std::filesystem::path> folder = autostart_folder();
    if (!folder) return file_failure("HOME ve XDG_CONFIG_HOME tanımsız");
    if (auto made = files_.create_folders(*folder); !made) return file_failure(made.error().text);
    auto file = files_.create_private_file(*folder / kEntryName);
    if (!file) return file_failure(file.error().text);
    if (auto written = (*file)->write(*entry); !written) return file_failure(written.error().text);
    if (auto closed = (*file)->close(); !closed) return file_failure(closed.error().text);
    return {};
  }

  AutostartStatus disable() override {
    const std::optional<std::filesystem::path> folder = autostart_folder();
    if (!folder) return {};
    auto removed = files_.remove_file(*folder / kEntryName);
    if (!removed && removed.error().kind != IoErrorKind::NotFound) return file_failure(removed.error().text);
    return {};
  }

 private:
  FileSystem& files_ = system_file_system();
};

}  // namespace

Autostart& system_autostart() {
  static XdgAutostart autostart;
  return autostart;
}

}  // namespace zuna::desktop
