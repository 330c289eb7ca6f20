#pragma once
// The accept thread: one detached connection thread per accepted socket.

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "bridge/request_channel.hpp"
#include "bridge/bridge_timings.hpp"
#include "bridge/connection_slot.hpp"
#include "bridge/handshake_queue.hpp"
#include "platform/socket.hpp"

namespace zuna::desktop::bridge {

// Starts `body` on a thread nobody waits for; false when no thread could
// be started (the body, and what it holds, is released then).
bool start_detached_thread(std::move_only_function<void()> body) noexcept;

// What the loop calls on the system; tests hand in failing ones.
struct AcceptHooks {
  std::function<IoResult<Socket>(const Socket& listener)> accept = accept_connection;
  std::function<bool(std::move_only_function<void()>)> start_thread = start_detached_thread;
  std::function<void(std::chrono::milliseconds)> pause;  // none: the thread sleeps
};

struct BridgeContext {
  Socket listener;
  RequestSender request_sender;
  std::string token;
  ConnectionCounter active_connections = make_connection_counter();
  std::shared_ptr<HandshakeQueue> handshakes = HandshakeQueue::make(kMaxUnauthenticatedConnections);
  BridgeTimings timings{};
  AcceptHooks hooks{};
};

// Serves the listener until `stop` is requested, which only tests do: in the
// program the loop ends with the process. A failed accept, and a connection
// thread that cannot start, cost only that attempt and a short pause.
void bridge_accept_loop(BridgeContext context, std::stop_token stop = {});

}  // namespace zuna::desktop::bridge
