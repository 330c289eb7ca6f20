/*
 * Puts text on the disk in three ways that share one core, write_and_flush, which writes, syncs
 * and closes a file and names the step that failed. A new file is written under its own name; the
 * two replacing functions fill a temporary file first and rename it only once it is closed. Each
 * syncs the folder last, because a new or moved name is kept in the folder and not in the file's
 * bytes. `temporary` and `previous` belong in the target's folder, the only one that is created
 * and synced.
 */
#include "files/durable_write.hpp"

namespace zuna::desktop {
namespace {

std::unexpected<ReplaceFailure> failed(ReplaceStep step, IoError error) {
  return std::unexpected(ReplaceFailure{step, std::move(error)});
}

// Takes the result of the create call itself, so a file that could not be created is reported as a
// Write failure. The handle is owned here and is released on every return.
std::expected<void, WriteFailure> write_and_flush(IoResult<std::unique_ptr<WritableFile>> file,
                                                  std::string_view text) {
  const auto fail = [](WriteStep step, IoError error) { return std::unexpected(WriteFailure{step, std::move(error)}); };
  if (!file) return fail(WriteStep::Write, std::move(file).error());
  if (auto r = (*file)->write(text); !r) return fail(WriteStep::Write, std::move(r).error());
  if (auto r = (*file)->sync(); !r) return fail(WriteStep::Flush, std::move(r).error());
  // A write error can surface as late as the close, so its result counts as part of the flush.
  if (auto r = (*file)->close(); !r) return fail(WriteStep::Flush, std::move(r).error());
  return {};
}

IoStatus write_durably(FileSystem& files, const std::filesystem::path& path, std::string_view text) {
  auto written = write_and_flush(files.create_private_file(path), text);
  // The step is dropped here; callers of this helper learn only the I/O error.
  if (!written) return std::unexpected(std::move(written).error().error);
  return {};
}

}  // namespace

std::expected<void, WriteFailure> write_new_file(FileSystem& files, const std::filesystem::path& path,
                                                 std::string_view text) {
  if (auto r = write_and_flush(files.create_new_file(path), text); !r) return r;
  files.sync_folder(path.parent_path());
  return {};
}

IoStatus replace_file(FileSystem& files, const std::filesystem::path& target, const std::filesystem::path& temporary,
                      std::string_view text) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    if (auto r = files.create_folders(folder); !r) return r;
  }
  // Up to here the target has not been touched, so a full disk costs only the temporary file.
  if (auto r = write_durably(files, temporary, text); !r) return r;
  // The rename replaces the old file in one step; deleting it first would
  // lose it whenever the rename then failed.
  if (auto r = files.rename_replacing(temporary, target); !r) return r;
  files.sync_folder(folder);
  return {};
}

// The new text is complete on the disk before the first rename. With version 2 in `target` and
// version 1 in `previous`, writing version 3 ends with 3 in `target` and 2 in `previous`; version
// 1 is gone.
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
  // On a first save there is nothing to keep, so `previous` is left alone and one rename is
  // enough.
  if (!current && current.error().kind == IoErrorKind::NotFound) {
    if (auto r = files.rename_replacing(temporary, target); !r) {
      (void)files.remove_file(temporary);
      // The caller gets the rename's error, whatever the removal returned.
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
