/*
 * Makes a folder under the system's temporary directory, named from a steady clock reading, and
 * deletes it with its contents when the object goes out of scope.
 */
#pragma once
// A data folder of its own for one benchmark, removed afterwards.

#include <chrono>
#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("zarvel-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    std::filesystem::create_directories(path_);
  }
  // A copy would hold the same path, and whichever was destroyed first would delete the folder
  // under the other.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
