#pragma once
// `bridge.json`: where the relay finds the port and the token, and the guard
// that deletes it at exit while it still names this process.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.hpp"

namespace zuna::desktop::bridge {

inline constexpr std::string_view kBridgeFileName = "bridge.json";

// {"pid":N,"port":P,"token":"T"}: compact, keys sorted, no final line feed.
std::string bridge_file_text(std::uint32_t pid, std::uint16_t port, std::string_view token);

// What a `bridge.json` text holds; a member of another type, or a number
// that is not a non-negative integer, makes the whole text unreadable.
struct BridgeFileFields {
  std::optional<std::uint64_t> pid;
  std::optional<std::uint64_t> port;
  std::optional<std::string> token;
};
// None when the text is not one JSON object of that kind.
std::optional<BridgeFileFields> read_bridge_file_text(std::string_view text);

// Created or truncated, readable by the user only, never through a link.
IoStatus write_bridge_file(FileSystem& files, const std::filesystem::path& path, std::string_view text);

class BridgeFileGuard {
 public:
  BridgeFileGuard(FileSystem& files, std::filesystem::path path) : files_(&files), path_(std::move(path)) {}
  BridgeFileGuard(const BridgeFileGuard&) = delete;
  BridgeFileGuard& operator=(const BridgeFileGuard&) = delete;
  BridgeFileGuard(BridgeFileGuard&& other) noexcept
      : files_(other.files_), path_(std::exchange(other.path_, {})) {}
  BridgeFileGuard& operator=(BridgeFileGuard&& other) noexcept;
  ~BridgeFileGuard();

  // Empty once released.
  const std::filesystem::path& path() const noexcept { return path_; }

 private:
  friend void remove_bridge_file(BridgeFileGuard& guard, std::uint32_t own_pid);
  FileSystem* files_;
  std::filesystem::path path_;
};

// Deletes the file when its `pid` is `own_pid`; a file that is missing,
// unreadable, not a JSON object or names another process stays. Never
// fails; the guard holds no path afterwards.
void remove_bridge_file(BridgeFileGuard& guard, std::uint32_t own_pid);
void remove_bridge_file(BridgeFileGuard& guard);

}  // namespace zuna::desktop::bridge
