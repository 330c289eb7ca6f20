#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/bounded_read.hpp"
#include "platform/file_system.hpp"
#include "platform/io_error.hpp"

namespace zuna::desktop {
namespace {

// Reads errno, so call it straight after the failed call, before anything else can overwrite it.
// In a return statement it runs before the destructors close their descriptors.
std::unexpected<IoError> fail() { return std::unexpected(last_io_error()); }

// Writes everything, retrying short writes and interruptions.
IoStatus write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    // After a short write only the rest is sent: 4 of 10 bytes written leaves 6 for the next
    // round. Empty input makes no call at all.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Owns the descriptor. The destructor closes it without reporting errors, so a caller who needs
// the outcome must call close.
class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  IoStatus write(std::string_view bytes) override { return write_all(fd_, bytes); }
  IoStatus sync() override {
    if (::fsync(fd_) != 0) return fail();
    return {};
  }
  IoStatus close() override {
    const int fd = fd_;
    // Forgotten before the close, even if that fails: Linux has freed the number by then, and
    // closing it again in the destructor could hit another file.
    fd_ = -1;
    if (::close(fd) != 0) return fail();
    return {};
  }

 private:
  int fd_;
};

// Never asks for more than `most` bytes in all.
IoResult<std::string> read_at_most(int fd, std::uint64_t most) {
  struct stat st {};
  // Only a hint for the first buffer. A file that reports no size, as many under /proc do, gives 0
  // and is still read until its end.
  const std::uint64_t size_hint = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return read_at_most_into_string(most, size_hint, [fd](char* into, std::size_t wanted) -> IoResult<std::size_t> {
    for (;;) {
      const ssize_t n = ::read(fd, into, wanted);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return fail();
    }
  });
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }
  int release() noexcept { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::unexpected<IoError> not_a_regular_file() {
  return std::unexpected(IoError{IoErrorKind::Other, 0, kNotARegularFileText});
}

// Opening a pipe would wait for its other end, a device could be read
// without end: neither is ever opened as a file.
IoResult<FileDescriptor> open_regular(const std::filesystem::path& path, int flags) {
  FileDescriptor fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    // A pipe without a reader, opened for writing without waiting.
    if (errno == ENXIO) return not_a_regular_file();
    return fail();
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail();
  if (!S_ISREG(st.st_mode)) return not_a_regular_file();
  return fd;
}

// Ownership is tested first, so a foreign folder is ForeignOwner whatever its mode. For the user's
// own folder, 0755 passes and 0775 gives OthersMayWrite.
FolderSafety safety_of(const struct stat& st) {
  if (st.st_uid != ::geteuid()) return FolderSafety::ForeignOwner;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return FolderSafety::OthersMayWrite;
  return FolderSafety::Safe;
}

class PosixFileSystem final : public FileSystem {
 public:
  IoResult<FileInfo> metadata(const std::filesystem::path& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail();
    return FileInfo{static_cast<std::uint64_t>(st.st_size)};
  }

  IoStatus create_folders(const std::filesystem::path& path) override {
    std::filesystem::path prefix;
    // Builds the path up one part at a time, so for /home/u/x it tries /home, /home/u and
    // /home/u/x. The root and the empty part after a trailing slash are skipped.
    for (const auto& part : path) {
      prefix /= part;
      if (part == prefix.root_path() || part.empty()) continue;
      // An existing name is accepted here even if it is a plain file; a further part then fails in
      // mkdir, and the last one in the folder test below.
      if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return fail();
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail();
    if (!S_ISDIR(st.st_mode)) return std::unexpected(io_error_from_code(ENOTDIR));
    // Another user could read, swap or plant files in it.
    if (safety_of(st) != FolderSafety::Safe) return std::unexpected(io_error_from_code(EACCES));
    return {};
  }

  IoResult<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t limit) override {
    auto fd = open_regular(path, O_RDONLY);
    if (!fd) return std::unexpected(std::move(fd).error());
    return read_at_most(fd->get(), limit + 1);
  }

  IoResult<std::unique_ptr<WritableFile>> create_private_file(const std::filesystem::path& path) override {
    auto fd = open_regular(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (!fd) return std::unexpected(std::move(fd).error());
    // A file left from before may carry wider rights.
    (void)::fchmod(fd->get(), 0600);
    return std::make_unique<PosixWritableFile>(fd->release());
  }

  IoResult<std::unique_ptr<WritableFile>> create_new_file(const std::filesystem::path& path) override {
    // O_EXCL makes the existence test and the creation one step, so two callers cannot both create
    // the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail();
    return std::make_unique<PosixWritableFile>(fd);
  }

  IoStatus rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // The destination name switches to the new file in one step, but only within one file system;
    // across two, rename fails.
    if (::rename(from.c_str(), to.c_str()) != 0) return fail();
    return {};
  }

  IoStatus remove_file(const std::filesystem::path& path) override {
    if (::unlink(path.c_str()) != 0) return fail();
    return {};
  }

  IoStatus hard_link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // Fails when the destination name exists, unlike rename_replacing.
    if (::link(from.c_str(), to.c_str()) != 0) return fail();
    return {};
  }

  IoStatus copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    auto in = open_regular(from, O_RDONLY);
    if (!in) return std::unexpected(std::move(in).error());
    auto out = open_regular(to, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (!out) return std::unexpected(std::move(out).error());
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(in->get(), buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail();
      }
      if (n == 0) break;
      if (auto r = write_all(out->get(), std::string_view(buffer, static_cast<std::size_t>(n))); !r) return r;
    }
    if (::close(out->release()) != 0) return fail();
    return {};
  }

  void sync_folder(const std::filesystem::path& path) override {
    // An empty path, the parent of a bare file name, means the current folder.
    FileDescriptor fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) (void)::fsync(fd.get());
  }
};

}  // namespace

FileSystem& system_file_system() {
  // Built on the first call and shared by all callers.
  static PosixFileSystem files;
  return files;
}

// Any failed stat reads as Absent, including a parent folder that may not be searched. The path is
// judged by owner and mode only, not by whether it is a folder.
FolderSafety folder_safety(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) return FolderSafety::Absent;
  return safety_of(st);
}

}  // namespace zuna::desktop
