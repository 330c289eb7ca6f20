/*
 * Frees the ".bak" name beside the vault path by renaming that file to the first free name built
 * from a timestamp. It does not look at the vault file itself, so the caller must decide that the
 * ".bak" is an orphan. A name that cannot be checked stops the move with the error instead of
 * counting as free.
 */
#include "files/orphaned_bak.hpp"

#include <string>

#include "files/path_text.hpp"

namespace zuna::desktop {
namespace {

// Whether anything, even an unreadable one, has that name.
IoResult<bool> name_taken(FileSystem& files, const std::filesystem::path& path) {
  auto info = files.metadata(path);
  if (info) return true;
  if (info.error().kind == IoErrorKind::NotFound) return false;
  return std::unexpected(info.error());
}

}  // namespace

IoResult<std::optional<std::filesystem::path>> move_orphaned_bak_aside(FileSystem& files,
                                                                       const std::filesystem::path& vault_path,
                                                                       std::int64_t unix_seconds) {
  const std::filesystem::path bak = with_extension(vault_path, "json.bak");
  auto present = name_taken(files, bak);
  if (!present) return std::unexpected(present.error());
  if (!*present) return std::nullopt;

  const std::filesystem::path stem = with_extension(vault_path, "json.bak-" + std::to_string(unix_seconds));
  std::filesystem::path aside = stem;
  // Each try starts again from `stem`, so the names run "-2", "-3" and not "-2-3".
  for (int counter = 2;; ++counter) {
    auto taken = name_taken(files, aside);
    if (!taken) return std::unexpected(taken.error());
    if (!*taken) break;
    aside = stem;
    aside += "-" + std::to_string(counter);
  }
  if (auto moved = files.rename_replacing(bak, aside); !moved) return std::unexpected(moved.error());
  return aside;
}

}  // namespace zuna::desktop
