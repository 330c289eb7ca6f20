/*
 * Tells whether a path would hit one of the program's own files, by comparing it with each of them
 * in turn, first as files and then as resolved names.
 */
#include "files/program_files.hpp"

#include "files/audit_file.hpp"
#include "files/path_text.hpp"
#include "platform/path_encoding.hpp"

namespace zuna::desktop {
namespace {

constexpr const char* kBridgeFileName = "bridge.json";

// The file need not exist: weakly_canonical resolves the part that does. If that fails, the path
// is only tidied as text.
std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::filesystem::path out = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : out;
}

}  // namespace

bool paths_name_same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  // Recognises links to an existing file. A missing file makes it false, and the names decide.
  if (std::filesystem::equivalent(a, b, error)) return true;
  return same_path_text(resolved(a), resolved(b));
}

bool is_program_file(const std::filesystem::path& target, const std::filesystem::path& vault_path,
                     const std::filesystem::path& data_folder) {
  // The ".bak" and ".tmp" names must match those write_vault_file uses.
  const std::filesystem::path own[] = {
      vault_path,
      with_extension(vault_path, "json.bak"),
      with_extension(vault_path, "json.tmp"),
      data_folder / kAuditFileName,
      data_folder / kBridgeFileName,
  };
  for (const std::filesystem::path& file : own) {
    if (paths_name_same_file(target, file)) return true;
  }
  return false;
}

}  // namespace zuna::desktop
