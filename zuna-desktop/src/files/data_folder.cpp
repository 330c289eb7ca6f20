/*
 * Works out where the data folder lies and whether the program may use it. The choice among the
 * candidate bases takes its inputs as arguments, apart from the environment lookup; the check is
 * separate and gives back either nothing or the text that explains the refusal.
 */
#include "files/data_folder.hpp"

#include "platform/environment.hpp"
#include "platform/file_system.hpp"
#include "platform/path_encoding.hpp"

namespace zuna::desktop {

std::filesystem::path data_folder_under(const std::optional<std::filesystem::path>& appdata,
                                        const std::optional<std::filesystem::path>& home,
                                        const std::filesystem::path& temporary) {
  // The first base that is set wins: without APPDATA, a HOME of /home/a gives /home/a/.zarvel.
  const std::filesystem::path& base = appdata ? *appdata : home ? *home : temporary;
  return base / kDataFolderName;
}

std::filesystem::path data_folder() {
  return data_folder_under(environment_path("APPDATA"), environment_path("HOME"),
                           temporary_folder());
}

std::optional<std::string> data_folder_refusal(const std::filesystem::path& folder) {
  constexpr std::string_view kLeaving = " — Zarvel bu klasörü kullanmadan kapanıyor.";
  switch (folder_safety(folder)) {
    // A folder that does not exist yet is no reason to refuse.
    case FolderSafety::Absent:
    case FolderSafety::Safe: return std::nullopt;
    case FolderSafety::ForeignOwner:
      return "Veri klasörü başka bir kullanıcıya ait: " + path_display_text(folder) + std::string(kLeaving);
    case FolderSafety::OthersMayWrite:
      return "Veri klasörüne başkaları da yazabiliyor: " + path_display_text(folder) + std::string(kLeaving) +
             " Klasörün izinlerini yalnız size açın.";
  }
  // Reached only by a value outside the cases above; the function still has to return something.
  return std::nullopt;
}

}  // namespace zuna::desktop
