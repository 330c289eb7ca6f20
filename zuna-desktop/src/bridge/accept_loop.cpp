#include "bridge/accept_loop.hpp"

#include <system_error>
#include <thread>

#include "bridge/connection_handler.hpp"

namespace zuna::desktop::bridge {

bool start_detached_thread(std::move_only_function<void()> body) noexcept {
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void bridge_accept_loop(BridgeContext context, std::stop_token stop) {
  const auto pause = [&] {
    if (context.hooks.pause) {
      context.hooks.pause(context.timings.accept_retry);
    } else {
      std::this_thread::sleep_for(context.timings.accept_retry);
    }
  };
  while (!stop.stop_requested()) {
    auto accepted = context.hooks.accept(context.listener);
    if (stop.stop_requested()) return;
    if (!accepted) {
      // A failing listener must not turn the loop into a busy one.
      pause();
      continue;
    }
    // Peers that never finish their handshake hold only these places, for
    // the handshake's time limit at most; a newcomer ends the oldest.
    HandshakePlace place = context.handshakes->enter(accepted->handle());
    ConnectionContext connection{
        .socket = std::move(*accepted),
        .token = context.token,
        .request_sender = context.request_sender,
        .active_connections = context.active_connections,
        .handshake_place = std::move(place),
        .timings = context.timings,
    };
    const bool started = context.hooks.start_thread(
        [connection = std::move(connection)]() mutable { handle_bridge_connection(std::move(connection)); });
    if (!started) pause();
  }
}

}  // namespace zuna::desktop::bridge
