/*
 * Reads a whole file into a string under a byte limit, with one shared routine behind both public
 * functions. A failure carries the system's error, or none when the file was too large, and
 * callers tell the two apart by that.
 */
#include "files/file_reads.hpp"

#include "zuna/secret.hpp"

namespace zuna::desktop {
namespace {

std::expected<std::string, FileReadFailure> read_whole(FileSystem& files, const std::filesystem::path& path,
                                                       std::uint64_t limit) {
  auto bytes = files.read_regular_file(path, limit);
  if (!bytes) return std::unexpected(FileReadFailure{std::move(bytes).error()});
  // The extra byte reveals the excess: with a limit of 10, 10 bytes pass and 11 are refused.
  if (bytes->size() > limit) {
    // A list may hold passwords: what was read of it goes zeroed.
    secure_wipe(bytes->data(), bytes->capacity());
    return std::unexpected(FileReadFailure{std::nullopt});
  }
  return std::move(*bytes);
}

}  // namespace

std::expected<std::string, FileReadFailure> read_own_file(FileSystem& files, const std::filesystem::path& path,
                                                          std::uint64_t limit) {
  return read_whole(files, path, limit);
}

std::expected<std::string, FileReadFailure> read_chosen_file(FileSystem& files, const std::filesystem::path& path,
                                                             std::uint64_t limit) {
  return read_whole(files, path, limit);
}

}  // namespace zuna::desktop
