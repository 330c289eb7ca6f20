#include "files/report_file.hpp"

namespace zuna::desktop {

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

IoStatus write_file_replacing(FileSystem& files, const std::filesystem::path& target, std::string_view text) {
  const std::filesystem::path temporary = temporary_beside(target);
  IoStatus written = [&]() -> IoStatus {
    auto file = files.create_private_file(temporary);
    if (!file) return std::unexpected(std::move(file).error());
    // Closed on every path, so that the temporary file can go: Windows
    // keeps an open file from being deleted.
    if (IoStatus r = (*file)->write(text); !r) return r;
    if (IoStatus r = (*file)->sync(); !r) return r;
    return (*file)->close();
  }();
  if (written) written = files.rename_replacing(temporary, target);
  if (!written) {
    (void)files.remove_file(temporary);
    return written;
  }
  const std::filesystem::path folder = target.parent_path();
  files.sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
  return {};
}

}  // namespace zuna::desktop
