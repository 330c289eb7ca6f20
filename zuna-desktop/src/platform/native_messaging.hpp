#pragma once
// How the browser finds the relay it starts for the extension: the
// native-messaging host's manifest, registered with the browser the way
// this system does it.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/io_error.hpp"

namespace zuna::desktop {

class NativeMessagingHosts {
 public:
  virtual ~NativeMessagingHosts() = default;
  // The files the browsers read the host's manifest from, each a copy of
  // it. Linux: `<name>.json` in the NativeMessagingHosts folder of the
  // user's Chromium and Google Chrome profiles; none without a home.
  // Windows: none, the browsers follow the registry instead.
  virtual std::vector<std::filesystem::path> manifest_copies(std::string_view host_name) = 0;
  // Windows: the default value of the host's key under the current user's
  // Software\Google\Chrome\NativeMessagingHosts becomes the manifest's
  // path. Linux: nothing to do.
  virtual IoStatus register_manifest(std::string_view host_name, const std::filesystem::path& manifest) = 0;
};

NativeMessagingHosts& system_native_messaging_hosts();

}  // namespace zuna::desktop
