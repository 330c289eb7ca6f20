#include "files/durable_write.hpp"

namespace zuna::desktop {
namespace {

std::unexpected<ReplaceFailure> failed(ReplaceStep step, IoError error) {
  return std::unexpected(ReplaceFailure{step, std::move(error)});
}

std::expected<void, WriteFailure> write_and_flush(WritableFile& file, std::string_view text) {
  const auto fail = [](WriteStep step, IoError error) { return std::unexpected(WriteFailure{step, std::move(error)}); };
  if (auto r = file.write(text); !r) return fail(WriteStep::Write, std::move(r).error());
  if (auto r = file.sync(); !r) return fail(WriteStep::Flush, std::move(r).error());
  if (auto r = file.close(); !r) return fail(WriteStep::Flush, std::move(r).error());
  return {};
}

// A file left under the temporary name, or a link planted there, is removed
// rather than written through. A partial file never stays behind: on a full
// disk it would eat the room the next write needs.
IoStatus write_temporary(FileSystem& files, const std::filesystem::path& temporary, std::string_view text) {
  (void)files.remove_file(temporary);
  auto file = files.create_new_file(temporary);
  if (!file) return std::unexpected(std::move(file).error());
  auto written = write_and_flush(**file, text);
  if (!written) {
    file->reset();  // an open file cannot be removed everywhere
    (void)files.remove_file(temporary);
    return std::unexpected(std::move(written).error().error);
  }
  return {};
}

// The current file gets a second name, which then replaces the previous
// version in one rename: the current file keeps its own name throughout.
// Where the file system has no links, a copy takes the link's place.
IoStatus keep_as_previous(FileSystem& files, const std::filesystem::path& target,
                          const std::filesystem::path& previous) {
  std::filesystem::path second_name = previous;
  second_name += ".tmp";
  (void)files.remove_file(second_name);
  if (auto linked = files.hard_link(target, second_name); !linked) {
    if (auto copied = files.copy_file(target, second_name); !copied) {
      (void)files.remove_file(second_name);
      return copied;
    }
  }
  if (auto r = files.rename_replacing(second_name, previous); !r) {
    (void)files.remove_file(second_name);
    return r;
  }
  return {};
}

}  // namespace

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

std::expected<void, WriteFailure> write_new_file(FileSystem& files, const std::filesystem::path& path,
                                                 std::string_view text) {
  auto file = files.create_new_file(path);
  if (!file) return std::unexpected(WriteFailure{WriteStep::Write, std::move(file).error()});
  if (auto r = write_and_flush(**file, text); !r) return r;
  files.sync_folder(path.parent_path());
  return {};
}

IoStatus replace_file(FileSystem& files, const std::filesystem::path& target, const std::filesystem::path& temporary,
                      std::string_view text) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    if (auto r = files.create_folders(folder); !r) return r;
  }
  if (auto r = write_temporary(files, temporary, text); !r) return r;
  // The rename replaces the old file in one step; deleting it first would
  // lose it whenever the rename then failed.
  if (auto r = files.rename_replacing(temporary, target); !r) return r;
  files.sync_folder(folder);
  return {};
}

IoStatus replace_chosen_file(FileSystem& files, const std::filesystem::path& target, std::string_view text) {
  const std::filesystem::path temporary = temporary_beside(target);
  if (auto r = write_temporary(files, temporary, text); !r) return r;
  if (auto r = files.rename_replacing(temporary, target); !r) {
    (void)files.remove_file(temporary);
    return r;
  }
  files.sync_folder(target.parent_path());
  return {};
}

std::expected<void, ReplaceFailure> replace_file_keeping_previous(FileSystem& files,
                                                                  const std::filesystem::path& target,
                                                                  const std::filesystem::path& temporary,
                                                                  const std::filesystem::path& previous,
                                                                  std::string_view text) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    if (auto r = files.create_folders(folder); !r) return failed(ReplaceStep::CreateFolder, std::move(r).error());
  }
  if (auto r = write_temporary(files, temporary, text); !r) {
    return failed(ReplaceStep::WriteTemporary, std::move(r).error());
  }

  // Only a file that is really absent counts as missing: replacing one that
  // could not be looked at would lose it without a previous version.
  auto current = files.metadata(target);
  const bool first = !current && current.error().kind == IoErrorKind::NotFound;
  if (!first) {
    if (auto r = keep_as_previous(files, target, previous); !r) {
      return failed(ReplaceStep::BackUpOld, std::move(r).error());
    }
  }
  // One rename replaces the current file: a failure leaves it in place.
  if (auto r = files.rename_replacing(temporary, target); !r) {
    (void)files.remove_file(temporary);
    return failed(ReplaceStep::MoveIntoPlace, std::move(r).error());
  }
  files.sync_folder(folder);
  return {};
}

}  // namespace zuna::desktop
