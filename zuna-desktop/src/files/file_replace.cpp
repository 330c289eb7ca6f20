#include "files/file_replace.hpp"

namespace zuna::desktop {
namespace {

std::unexpected<ReplaceFailure> failed(ReplaceStep step, IoError error) {
  return std::unexpected(ReplaceFailure{step, std::move(error)});
}

IoStatus write_durably(FileSystem& files, const std::filesystem::path& path, std::string_view text) {
  auto file = files.create_private_file(path);
  if (!file) return std::unexpected(std::move(file).error());
  if (auto r = (*file)->write(text); !r) return r;
  if (auto r = (*file)->sync(); !r) return r;
  return (*file)->close();
}

}  // namespace

std::expected<void, ReplaceFailure> replace_file_keeping_previous(FileSystem& files,
                                                                  const std::filesystem::path& target,
                                                                  const std::filesystem::path& temporary,
                                                                  const std::filesystem::path& previous,
                                                                  std::string_view text) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    if (auto r = files.create_folders(folder); !r) return failed(ReplaceStep::CreateFolder, std::move(r).error());
  }
  if (auto r = write_durably(files, temporary, text); !r) {
    return failed(ReplaceStep::WriteTemporary, std::move(r).error());
  }

  // Only a file that is really absent counts as missing: renaming over one
  // that could not be looked at would lose it without a previous version.
  auto current = files.metadata(target);
  if (!current && current.error().kind == IoErrorKind::NotFound) {
    if (auto r = files.rename_replacing(temporary, target); !r) {
      (void)files.remove_file(temporary);
      return failed(ReplaceStep::MoveIntoPlace, std::move(r).error());
    }
  } else {
    // The rename replaces the older previous version; deleting it first
    // would lose it whenever this rename then failed.
    if (auto r = files.rename_replacing(target, previous); !r) {
      return failed(ReplaceStep::BackUpOld, std::move(r).error());
    }
    if (auto r = files.rename_replacing(temporary, target); !r) {
      (void)files.rename_replacing(previous, target);
      (void)files.remove_file(temporary);
      return failed(ReplaceStep::MoveIntoPlace, std::move(r).error());
    }
  }
  files.sync_folder(folder);
  return {};
}

}  // namespace zuna::desktop
