#pragma once
// Shared pieces of the shell's tests: a private temporary folder, a file
// system whose k-th call fails or stops the process, a clock the test
// moves, a clipboard that records.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include "app/clipboard.hpp"
#include "platform/file_dialog.hpp"
#include "platform/file_system.hpp"
#include "zuna/clock.hpp"

namespace zuna::desktop::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("zarvel-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    // As the program's own folders are: nobody else may write in it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  // Binary mode keeps a line feed one byte on Windows too, so read_bytes returns what was written.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's bytes, or none when it does not exist.
inline std::optional<std::string> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A missing file reads as empty text, which read_data_table turns into a table without rows.
inline std::string read_data_file(const std::string& name) {
  return read_bytes(std::filesystem::path(ZARVEL_DESKTOP_TEST_DATA_DIR) / name).value_or("");
}

// The rows of a table under tests/data: tab-separated fields, blank lines
// and lines starting with '#' left out.
inline std::vector<std::vector<std::string>> read_data_table(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream table(read_data_file(name));
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Empty fields are kept: "a", two tabs and "b" give "a", "" and "b". The loop stops at the
    // last tab, so the field after it is added below, and a line without a tab is one field.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    rows.push_back(std::move(fields));
  }
  return rows;
}

// The real file system, with call number `fail_at` (counted from 1 over
// every call, writes to an open file included), or every call from it on,
// failing as a full disk would. A failing write stores half of its bytes first. Every call is
// logged as "<call> <file name>".
//
// With `stop_after` set, the process stops right after that call has done
// its work: killed with SIGKILL when `stop_kills` is set, else frozen, every
// later call refused untouched, which leaves the disk as a kill would.
class FaultyFileSystem final : public FileSystem {
 public:
  int fail_at = 0;
  bool fail_rest = false;  // every call from fail_at on fails
  int stop_after = 0;
  bool stop_kills = false;
  bool stopped = false;
  int calls = 0;
  std::vector<std::string> log;
  IoError injected{IoErrorKind::Other, 28, "No space left on device (os error 28)"};

  IoResult<FileInfo> metadata(const std::filesystem::path& path) override {
    return run("metadata", path, [&] { return inner_.metadata(path); });
  }
  IoStatus create_folders(const std::filesystem::path& path) override {
    return run("create_folders", path, [&] { return inner_.create_folders(path); });
  }
  IoResult<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t limit) override {
    return run("read_regular_file", path, [&] { return inner_.read_regular_file(path, limit); });
  }
  IoResult<std::unique_ptr<WritableFile>> create_private_file(const std::filesystem::path& path) override {
    return run("create_private_file", path, [&] { return wrap(inner_.create_private_file(path), path); });
  }
  IoResult<std::unique_ptr<WritableFile>> create_new_file(const std::filesystem::path& path) override {
    return run("create_new_file", path, [&] { return wrap(inner_.create_new_file(path), path); });
  }
  IoStatus rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return run("rename " + from.filename().string() + " ->", to, [&] { return inner_.rename_replacing(from, to); });
  }
  IoStatus remove_file(const std::filesystem::path& path) override {
    return run("remove_file", path, [&] { return inner_.remove_file(path); });
  }
  IoStatus hard_link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return run("link " + from.filename().string() + " ->", to, [&] { return inner_.hard_link(from, to); });
  }
  IoStatus copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return run("copy " + from.filename().string() + " ->", to, [&] { return inner_.copy_file(from, to); });
  }
  void sync_folder(const std::filesystem::path& path) override {
    log.push_back("sync_folder");
    if (!stopped) inner_.sync_folder(path);
  }

  std::unexpected<IoError> fail() const { return std::unexpected(injected); }

 private:
  class FaultyFile final : public WritableFile {
   public:
    FaultyFile(FaultyFileSystem& owner, std::unique_ptr<WritableFile> inner, std::string name)
        : owner_(owner), inner_(std::move(inner)), name_(std::move(name)) {}
    IoStatus write(std::string_view bytes) override {
      if (owner_.enter("write", name_)) {
        if (!owner_.stopped) (void)inner_->write(bytes.substr(0, bytes.size() / 2));
        return owner_.fail();
      }
      auto r = inner_->write(bytes);
      owner_.leave();
      return r;
    }
    IoStatus sync() override {
      return owner_.run("sync", name_, [&] { return inner_->sync(); });
    }
    IoStatus close() override {
      if (owner_.enter("close", name_)) {
        (void)inner_->close();
        return owner_.fail();
      }
      auto r = inner_->close();
      owner_.leave();
      return r;
    }

   private:
    // A reference to the counter's owner: the file system must outlive the files it handed out.
    FaultyFileSystem& owner_;
    std::unique_ptr<WritableFile> inner_;
    std::string name_;
  };

  IoResult<std::unique_ptr<WritableFile>> wrap(IoResult<std::unique_ptr<WritableFile>> file,
                                               const std::filesystem::path& path) {
    if (!file) return std::unexpected(file.error());
    return std::make_unique<FaultyFile>(*this, std::move(*file), path.filename().string());
  }

  // The call, unless it is the one to fail; then the stop, when it is due.
  template <typename Call>
  auto run(const std::string& call, const std::filesystem::path& path, Call&& inner) -> decltype(inner()) {
    if (enter(call, path)) return fail();
    auto result = inner();
    leave();
    return result;
  }

  // True when this call is the one to fail, or the process has stopped.
  bool enter(const std::string& call, const std::filesystem::path& path) {
    log.push_back(call + " " + path.filename().string());
    ++calls;
    if (stopped) return true;
    return fail_rest ? fail_at > 0 && calls >= fail_at : calls == fail_at;
  }

  void leave() {
    if (stop_after == 0 || calls != stop_after) return;
    stopped = true;
#ifndef _WIN32
    if (stop_kills) ::raise(SIGKILL);
#endif
  }

  FileSystem& inner_ = system_file_system();
};

// Runs `save` on a FaultyFileSystem that stops the process right after its
// k-th call: in a child process killed there with SIGKILL, or, where there
// is no fork, frozen in this one. False when the save made fewer calls.
inline bool save_stopped_after(int k, const std::function<void(FileSystem&)>& save) {
#ifndef _WIN32
  const pid_t child = ::fork();
  if (child == 0) {
    FaultyFileSystem faulty;
    faulty.stop_after = k;
    faulty.stop_kills = true;
    save(faulty);
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
#else
  FaultyFileSystem faulty;
  faulty.stop_after = k;
  save(faulty);
  return faulty.stopped;
#endif
}

// Both times stand still until the test changes them, and they move apart from each other, so the
// calendar time can jump while the monotonic one stays.
struct SteppingClock final : Clock {
  std::int64_t unix = 1700000000;
  std::chrono::nanoseconds mono{1'000'000'000};
  std::int64_t unix_seconds() const override { return unix; }
  std::chrono::nanoseconds monotonic() const override { return mono; }
};

// Refuses the next `refusals` writes, as while another program holds it.
struct RecordingClipboard final : Clipboard {
  std::vector<std::string> texts;
  int refusals = 0;
  // This program's last text is still there; false once another program
  // copies something.
  bool holds_ours = false;
  bool set_text(std::string_view text) override {
    if (refusals > 0) {
      --refusals;
      return false;
    }
    texts.emplace_back(text);
    holds_ours = true;
    return true;
  }
  bool set_password(std::string_view password) override { return set_text(password); }
  bool holds_own_text() override { return holds_ours; }
};

// Answers every dialog with `answer`, or fails with `error` when set, and
// records what it was asked.
struct FakeFileDialog final : FileDialog {
  std::optional<std::filesystem::path> answer;
  std::optional<IoError> error;
  std::vector<std::string> calls;
  std::vector<FileFilter> filters;
  std::string default_name;

  IoResult<std::optional<std::filesystem::path>> open_file(std::span<const FileFilter> asked) override {
    return reply("open", asked);
  }
  IoResult<std::optional<std::filesystem::path>> save_file(std::string_view name,
                                                           std::span<const FileFilter> asked) override {
    default_name = name;
    return reply("save", asked);
  }
  IoResult<std::optional<std::filesystem::path>> pick_folder() override { return reply("folder", {}); }

 private:
  IoResult<std::optional<std::filesystem::path>> reply(const char* call, std::span<const FileFilter> asked) {
    // Recorded before the error is looked at, so a failing dialog counts as asked. `calls` grows
    // with each dialog, while `filters` holds those of the last one only.
    calls.emplace_back(call);
    filters.assign(asked.begin(), asked.end());
    if (error) return std::unexpected(*error);
    // An unset answer is returned as a success that holds no path, not as an error.
    return answer;
  }
};

}  // namespace zuna::desktop::testing
