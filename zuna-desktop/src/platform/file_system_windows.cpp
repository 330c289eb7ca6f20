/*
 * Backs the FileSystem interface with Win32 calls. Files are opened with CreateFileW, owned by
 * Handle, and read or written in chunks that fit a DWORD. A failing call becomes an IoError
 * through fail(), which reads the thread's last error, so it has to run before another Win32 call
 * can overwrite that value. Win32FileSystem holds no data of its own; system_file_system() hands
 * out one shared instance.
 */
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/bounded_read.hpp"
#include "platform/file_system.hpp"
#include "platform/io_error.hpp"

namespace zuna::desktop {
namespace {

std::unexpected<IoError> fail() { return std::unexpected(last_io_error()); }

// Loops because one WriteFile takes a 32-bit count and may accept fewer bytes than offered; each
// round drops what was taken. Empty input succeeds without a call.
IoStatus write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // Capped at 1 GiB before the cast: 2.5 GiB goes out as 1, 1 and 0.5 GiB, while a bare cast of
    // 4 GiB would give 0.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return fail();
    bytes.remove_prefix(written);
  }
  return {};
}

// Sole owner of a HANDLE. Copying is deleted because two owners would close the same handle twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, so that value doubles as the
  // empty state.
  bool valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const noexcept { return handle_; }
  HANDLE release() noexcept { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

HANDLE open_for_reading(const std::filesystem::path& path) {
  // Full sharing lets other programs write, rename or delete the file while it is being read.
  return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Never asks for more than `most` bytes in all.
IoResult<std::string> read_at_most(HANDLE file, std::uint64_t most) {
  LARGE_INTEGER size{};
  // Only a hint, since the file can change size meanwhile; a failed query gives 0 rather than an
  // error.
  const std::uint64_t size_hint =
      ::GetFileSizeEx(file, &size) && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
  return read_at_most_into_string(most, size_hint, [file](char* into, std::size_t wanted) -> IoResult<std::size_t> {
    DWORD n = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(wanted, 1u << 30));
    if (!::ReadFile(file, into, asked, &n, nullptr)) return fail();
    // At the end of the file ReadFile succeeds with n at 0, so the end is told by the count, not
    // by an error.
    return static_cast<std::size_t>(n);
  });
}

class Win32WritableFile final : public WritableFile {
 public:
  explicit Win32WritableFile(HANDLE handle) : handle_(handle) {}
  IoStatus write(std::string_view bytes) override { return write_all(handle_.get(), bytes); }
  IoStatus sync() override {
    if (!::FlushFileBuffers(handle_.get())) return fail();
    return {};
  }
  IoStatus close() override {
    // Released before closing, so the destructor finds an empty Handle and does not close it
    // again, even when CloseHandle fails.
    if (!::CloseHandle(handle_.release())) return fail();
    return {};
  }

 private:
  Handle handle_;
};

class Win32FileSystem final : public FileSystem {
 public:
  IoResult<FileInfo> metadata(const std::filesystem::path& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return fail();
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
    return FileInfo{(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
  }

  IoStatus create_folders(const std::filesystem::path& path) override {
    std::filesystem::path prefix;
    for (const auto& part : path) {
      prefix /= part;
      if (part.empty() || prefix == path.root_name() || prefix == path.root_path()) continue;
      if (!::CreateDirectoryW(prefix.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return fail();
    }
    // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so the final path is
    // checked to be a directory.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::unexpected(io_error_from_code(ERROR_DIRECTORY));
    return {};
  }

  IoResult<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t limit) override {
    // A folder does not open without backup semantics; a pipe or a device
    // opens, but is no disk file.
    Handle file(open_for_reading(path));
    if (!file.valid()) return fail();
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
      // Code 0, because no system call failed here.
      return std::unexpected(IoError{IoErrorKind::Other, 0, kNotARegularFileText});
    }
    // One byte beyond the limit, so the caller can tell an oversized file from one exactly at the
    // limit by the length returned.
    return read_at_most(file.get(), limit + 1);
  }

  IoResult<std::unique_ptr<WritableFile>> create_private_file(const std::filesystem::path& path) override {
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail();
    return std::make_unique<Win32WritableFile>(file);
  }

  IoResult<std::unique_ptr<WritableFile>> create_new_file(const std::filesystem::path& path) override {
    // CREATE_NEW already refuses any existing name; the flag keeps a link
    // from ever being opened in its target's place.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail();
    return std::make_unique<Win32WritableFile>(file);
  }

  IoStatus rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // Without MOVEFILE_COPY_ALLOWED, moving a file to another volume fails instead of turning into
    // a copy.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return fail();
    return {};
  }

  IoStatus remove_file(const std::filesystem::path& path) override {
    if (!::DeleteFileW(path.c_str())) return fail();
    return {};
  }

  IoStatus hard_link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // CreateHardLinkW takes the new name first, hence the swapped order.
    if (!::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return fail();
    return {};
  }

  IoStatus copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // FALSE lets the copy overwrite an existing target.
    if (!::CopyFileW(from.c_str(), to.c_str(), FALSE)) return fail();
    return {};
  }

  // MOVEFILE_WRITE_THROUGH has already made the renames durable.
  void sync_folder(const std::filesystem::path&) override {}
};

}  // namespace

FileSystem& system_file_system() {
  static Win32FileSystem files;
  return files;
}

FolderSafety folder_safety(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.empty() ? L"." : path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? FolderSafety::Absent : FolderSafety::Safe;
}

}  // namespace zuna::desktop
