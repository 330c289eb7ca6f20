#pragma once
// The three ways the program writes a file so that it survives a power
// cut: each flushes the bytes to the disk before they count, and syncs the
// folder once a name was made or moved.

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

// The text goes to `temporary`, which is flushed and then renamed over
// `target` in one step; the folder (made when missing) is synced after. A
// failed rename leaves the temporary file.
IoStatus replace_file(FileSystem& files, const std::filesystem::path& target, const std::filesystem::path& temporary,
                      std::string_view text);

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

// A failure or a power cut at any point leaves the old version or the new
// one. The text goes to `temporary`, is flushed to the disk and closed; then
// the current file, when there is one, becomes `previous` and the temporary
// file takes its place.
std::expected<void, ReplaceFailure> replace_file_keeping_previous(FileSystem& files,
                                                                  const std::filesystem::path& target,
                                                                  const std::filesystem::path& temporary,
                                                                  const std::filesystem::path& previous,
                                                                  std::string_view text);

}  // namespace zuna::desktop
