#include <optional>
#include <string>

#include "platform/environment.hpp"
#include "platform/native_messaging.hpp"

namespace zuna::desktop {
namespace {

// Where Chromium and Chrome keep their profiles, as they find it
// themselves: XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::optional<std::filesystem::path> config_folder() {
  if (auto config = environment_path("XDG_CONFIG_HOME"); config && config->is_absolute()) return *config;
  if (auto home = environment_path("HOME"); home && !home->empty()) return *home / ".config";
  return std::nullopt;
}

class ProfileFolderHosts final : public NativeMessagingHosts {
 public:
  std::vector<std::filesystem::path> manifest_copies(std::string_view host_name) override {
    const auto config = config_folder();
    if (!config) return {};
    const std::string file_name = std::string(host_name) + ".json";
    return {*config / "chromium" / "NativeMessagingHosts" / file_name,
            *config / "google-chrome" / "NativeMessagingHosts" / file_name};
  }
  // The copies are all the browsers read here.
  IoStatus register_manifest(std::string_view, const std::filesystem::path&) override { return {}; }
};

}  // namespace

NativeMessagingHosts& system_native_messaging_hosts() {
  static ProfileFolderHosts hosts;
  return hosts;
}

}  // namespace zuna::desktop
