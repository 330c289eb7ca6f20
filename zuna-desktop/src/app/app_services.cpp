/*
 * Pairs the presence of each required service with its name and returns the first absent one,
 * which app_new turns into its error before using any service.
 */
#include "app/app_services.hpp"

namespace zuna::desktop {

std::optional<std::string> missing_service(const AppServices& services) {
  // The order decides what is reported: with clock and autostart both missing, the result is
  // "clock".
  const std::pair<bool, const char*> needed[] = {
      {services.files != nullptr, "files"},
      {services.clock != nullptr, "clock"},
      {static_cast<bool>(services.data_folder), "data_folder"},
      {services.file_dialog != nullptr, "file_dialog"},
      {static_cast<bool>(services.start_bridge), "start_bridge"},
      {services.autostart != nullptr, "autostart"},
      {static_cast<bool>(services.program_path), "program_path"},
      {services.native_messaging_hosts != nullptr, "native_messaging_hosts"},
      {services.folder_opener != nullptr, "folder_opener"},
  };
  for (const auto& [present, name] : needed) {
    if (!present) return name;
  }
  return std::nullopt;
}

}  // namespace zuna::desktop
