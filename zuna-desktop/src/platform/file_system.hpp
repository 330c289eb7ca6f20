#pragma once
// Every file access of the shell goes through FileSystem, so that tests can
// make any single call fail and see what is left on the disk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io_error.hpp"

namespace zuna::desktop {

struct FileInfo {
  std::uint64_t size = 0;
};

// A file being written. Nothing counts as written before sync() and close()
// both succeeded.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual IoStatus write(std::string_view bytes) = 0;
  // Flushes the contents to the disk.
  virtual IoStatus sync() = 0;
  virtual IoStatus close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // NotFound only when the file is really absent.
  virtual IoResult<FileInfo> metadata(const std::filesystem::path& path) = 0;
  // Creates the folder and its missing parents, private to the user. An
  // existing folder that is not safe for the user's files (see
  // folder_safety) is refused with PermissionDenied.
  virtual IoStatus create_folders(const std::filesystem::path& path) = 0;
  // At most `limit` + 1 bytes, so that a caller can tell a file over its
  // limit without reading all of it. Only a regular file is read, opened
  // without waiting (never a device, pipe or folder, which could block or
  // never end).
  virtual IoResult<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t limit) = 0;
  // Created or truncated, readable by the user only, never through a
  // symbolic link; what is not a regular file is refused without waiting.
  virtual IoResult<std::unique_ptr<WritableFile>> create_private_file(const std::filesystem::path& path) = 0;
  // A new file readable by the user only; fails when a file or link of that
  // name exists, so nothing planted under the name is ever written through.
  virtual IoResult<std::unique_ptr<WritableFile>> create_new_file(const std::filesystem::path& path) = 0;
  // Replaces an existing file of the destination name.
  virtual IoStatus rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual IoStatus remove_file(const std::filesystem::path& path) = 0;
  // A second name for the file `from`; fails when `to` exists.
  virtual IoStatus hard_link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Replaces an existing file of the destination name; copies only a
  // regular file.
  virtual IoStatus copy_file(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Makes the renames inside the folder durable where the system needs it;
  // a failure changes nothing for the caller.
  virtual void sync_folder(const std::filesystem::path& path) = 0;
};

// The text of the refusal of a file that is not a regular one.
inline constexpr const char* kNotARegularFileText = "normal bir dosya değil";

// The operating system's files.
FileSystem& system_file_system();

enum class FolderSafety : std::uint8_t {
  Absent,  // or it cannot be looked at; using it then fails by itself
  Safe,
  ForeignOwner,    // Linux: another user owns it
  OthersMayWrite,  // Linux: its group or everybody may write in it
};

// Whether a folder, followed through links, may hold the user's files.
// Windows: a folder takes the rights of where it lies, so any folder is Safe.
FolderSafety folder_safety(const std::filesystem::path& path);

}  // namespace zuna::desktop
