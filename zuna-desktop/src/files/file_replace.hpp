#pragma once
// Replacing a file so that a failure or a power cut at any point leaves the
// old version or the new one, and the previous version kept beside it.

#include <filesystem>
#include <string_view>

#include "platform/file_system.hpp"

namespace zuna::desktop {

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
