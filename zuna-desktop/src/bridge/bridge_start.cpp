#include "bridge/bridge_start.hpp"

#include "bridge/token.hpp"
#include "platform/process.hpp"

namespace zuna::desktop::bridge {

std::expected<BridgeStart, std::string> start_bridge(FileSystem& files, const std::filesystem::path& data_folder,
                                                     BridgeOptions options) {
  auto [sender, receiver] = make_channel<BridgeRequest>();
  BridgeStart start{.requests = std::move(receiver), .bridge_file = std::nullopt};

  // Every early return below releases the sender, closing the channel.
  auto listener = listen_loopback();
  if (!listener) return start;
  auto port = local_port(*listener);
  if (!port) return start;
  std::optional<std::string> token = make_bridge_token();
  if (!token) return start;
  const std::filesystem::path path = data_folder / kBridgeFileName;
  if (!write_bridge_file(files, path, bridge_file_text(current_process_id(), *port, *token))) {
    return start;
  }
  BridgeFileGuard guard(files, path);

  BridgeContext context{
      .listener = std::move(*listener),
      .request_sender = std::move(sender),
      .token = std::move(*token),
      .timings = options.timings,
      .hooks = options.hooks,
  };
  auto start_thread = options.hooks.start_thread;
  if (!start_thread([context = std::move(context)]() mutable { bridge_accept_loop(std::move(context)); })) {
    return std::unexpected("köprü iş parçacığı başlatılamadı");
  }
  start.bridge_file = std::move(guard);
  return start;
}

}  // namespace zuna::desktop::bridge
