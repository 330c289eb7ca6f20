#pragma once
// Starting the bridge with the App: request channel, listener, token,
// `bridge.json` and the accept thread.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/accept_loop.hpp"
#include "bridge/bridge_file.hpp"
#include "bridge/request_channel.hpp"
#include "platform/file_system.hpp"

namespace zuna::desktop::bridge {

struct BridgeStart {
  // In every case; closed when the bridge is off.
  RequestReceiver requests;
  // Present exactly when the bridge runs.
  std::optional<BridgeFileGuard> bridge_file;
};

struct BridgeOptions {
  BridgeTimings timings;
  AcceptHooks hooks;
};

// A listener, token or `bridge.json` that fails leaves the bridge off,
// silently. The one failure given back is an accept thread that could not
// be started, which ends the program.
std::expected<BridgeStart, std::string> start_bridge(FileSystem& files, const std::filesystem::path& data_folder,
                                                     BridgeOptions options = {});

}  // namespace zuna::desktop::bridge
