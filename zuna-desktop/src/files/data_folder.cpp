/*
 * Chooses the data folder by a pure rule over three candidates, which data_folder() fills from the
 * environment.
 */
#include "files/data_folder.hpp"

#include "platform/platform.hpp"

namespace zuna::desktop {

std::filesystem::path data_folder_under(const std::optional<std::filesystem::path>& appdata,
                                        const std::optional<std::filesystem::path>& home,
                                        const std::filesystem::path& temporary) {
  // Presence decides, not content: an APPDATA set to an empty path still wins, giving the relative
  // path `.zarvel`.
  const std::filesystem::path& base = appdata ? *appdata : home ? *home : temporary;
  return base / kDataFolderName;
}

std::filesystem::path data_folder() {
  return data_folder_under(platform::environment_path("APPDATA"), platform::environment_path("HOME"),
                           platform::temporary_folder());
}

}  // namespace zuna::desktop
