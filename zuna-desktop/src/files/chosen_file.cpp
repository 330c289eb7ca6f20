/*
 * Reads a chosen file in one call and gives an I/O error and an oversized file the same failure
 * type.
 */
#include "files/chosen_file.hpp"

namespace zuna::desktop {

std::expected<std::string, ChosenFileFailure> read_chosen_file(FileSystem& files, const std::filesystem::path& path,
                                                               std::uint64_t limit) {
  auto bytes = files.read_regular_file(path, limit);
  if (!bytes) return std::unexpected(ChosenFileFailure{std::move(bytes).error()});
  // Exactly `limit` bytes still pass; one more fails without an IoError.
  if (bytes->size() > limit) return std::unexpected(ChosenFileFailure{std::nullopt});
  return std::move(*bytes);
}

}  // namespace zuna::desktop
