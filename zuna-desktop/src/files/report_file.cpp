#include "files/report_file.hpp"

namespace zuna::desktop {

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

IoStatus write_file_replacing(FileSystem& files, const std::filesystem::path& target, std::string_view text) {
  const std::filesystem::path temporary = temporary_beside(target);
  auto file = files.create_private_file(temporary);
  if (!file) return std::unexpected(std::move(file).error());
  IoStatus written = (*file)->write(text);
  if (written) written = (*file)->sync();
  if (written) written = (*file)->close();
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
