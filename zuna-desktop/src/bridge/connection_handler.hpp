#pragma once
// The thread body that serves one accepted bridge connection: handshake and
// token, the limit of authenticated connections, "ping" and "pick".

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/request_channel.hpp"
#include "bridge/bridge_timings.hpp"
#include "bridge/connection_slot.hpp"
#include "bridge/handshake_queue.hpp"
#include "bridge/last_ping.hpp"
#include "platform/socket.hpp"

namespace zuna::desktop::bridge {

struct ConnectionContext {
  Socket socket;
  std::string token;  // this thread's own copy
  RequestSender request_sender;
  ConnectionCounter active_connections;
  // The place among connections still in their handshake, given back as
  // soon as the first frame has been read; declared after the socket, so
  // that it goes first.
  std::optional<HandshakePlace> handshake_place{};
  BridgeTimings timings{};
};

// Ends when the connection ends; the socket is closed then.
void handle_bridge_connection(ConnectionContext context);

}  // namespace zuna::desktop::bridge
