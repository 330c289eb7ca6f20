#pragma once
// The ways the program writes a file so that it survives a power cut: each
// flushes the bytes to the disk before they count, and syncs the folder
// once a name was made or moved. Every replacement goes through a
// temporary file made new: whatever lay under that name, a link planted by
// someone else included, is removed first and never written through.

#include <filesystem>
#include <string_view>

#include "platform/file_system.hpp"

namespace zuna::desktop {

enum class WriteStep {
  Write,  // creating the file or writing its bytes
  Flush,  // flushing them to the disk or closing the file
};

struct WriteFailure {
  WriteStep step;
  IoError error;
};

// A new file (never over an existing one) with the text, flushed and
// closed; then its folder is synced so that the name lasts too.
std::expected<void, WriteFailure> write_new_file(FileSystem& files, const std::filesystem::path& path,
                                                 std::string_view text);

// The target's name with ".tmp" appended.
std::filesystem::path temporary_beside(const std::filesystem::path& target);

// The text goes to a new `temporary` (any file or link of that name is
// removed first; a failed write removes it again), which is flushed and
// then renamed over `target` in one step; the folder (made when missing)
// is synced after. A failed rename leaves the temporary file.
IoStatus replace_file(FileSystem& files, const std::filesystem::path& target, const std::filesystem::path& temporary,
                      std::string_view text);

// A file the operator named (an exported backup, a report), written the
// same way through `temporary_beside(target)`. Its folder is not made: it
// is the operator's and may be shared. On failure the target is as it was
// and the temporary file is gone.
IoStatus replace_chosen_file(FileSystem& files, const std::filesystem::path& target, std::string_view text);

enum class ReplaceStep {
  CreateFolder,  // the target's folder could not be made
  WriteTemporary,
  BackUpOld,     // the current file could not become the previous version
  MoveIntoPlace,
};

struct ReplaceFailure {
  ReplaceStep step;
  IoError error;
};

// The text goes to a new `temporary` file (any file or link of that name
// is removed first), is flushed to the disk and closed; a failure there
// removes it again. Then the current file, when there is one, is kept as
// `previous` under a second name and the temporary file replaces it in one
// rename, so that the target's own name is never missing: a failure or a
// crash at any point leaves the newest version or the one before.
std::expected<void, ReplaceFailure> replace_file_keeping_previous(FileSystem& files,
                                                                  const std::filesystem::path& target,
                                                                  const std::filesystem::path& temporary,
                                                                  const std::filesystem::path& previous,
                                                                  std::string_view text);

}  // namespace zuna::desktop
