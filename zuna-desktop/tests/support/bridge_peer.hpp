#pragma once
// The other end of the bridge for tests and benchmarks: a running accept
// loop on a loopback listener, and a peer that speaks the frames to it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "bridge/accept_loop.hpp"
#include "bridge/frames.hpp"
#include "bridge/token.hpp"
#include "platform/socket.hpp"

namespace zuna::desktop::bridge::testing {

using namespace std::chrono_literals;

// The payload of one frame as it goes over the wire.
inline std::string frame_bytes(std::string_view text) {
  const auto n = static_cast<std::uint32_t>(text.size());
  std::string bytes{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                    static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
  bytes += text;
  return bytes;
}

inline std::string handshake_text(std::string_view token) { return R"({"token":")" + std::string(token) + "\"}"; }

// A connected peer. Every wait for the bridge is bounded, so that a fault
// fails the test instead of hanging it.
class Peer {
 public:
  explicit Peer(std::uint16_t port, std::chrono::milliseconds wait = 10s) {
    auto socket = connect_loopback(port);
    if (!socket) throw std::runtime_error("connect: " + socket.error().text);
    socket_ = std::move(*socket);
    (void)set_receive_timeout(socket_, wait);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  void send_raw(std::string_view bytes) {
    while (!bytes.empty()) {
      auto n = desktop::send(socket_, bytes);
      if (!n || *n == 0) return;
      bytes.remove_prefix(*n);
    }
  }
  void send(std::string_view text) { send_raw(frame_bytes(text)); }

  // The next frame's text; none when the bridge ended the connection (or
  // sent nothing within the wait).
  std::optional<std::string> reply() {
    auto frame = read_frame(reader_);
    if (!frame || !*frame) return std::nullopt;
    return std::string((*frame)->view());
  }
  std::optional<std::string> exchange(std::string_view text) {
    send(text);
    return reply();
  }
  bool authenticate(std::string_view token) { return exchange(handshake_text(token)) == R"({"ok":true})"; }

  // True when the bridge closed the connection (a reset counts: it closes
  // with bytes of ours unread); false when bytes came, or nothing at all
  // within the wait.
  bool closed_by_bridge() {
    char byte = 0;
    auto n = receive(socket_, std::span<char>(&byte, 1));
    if (!n) return n.error().kind != IoErrorKind::TimedOut;
    return *n == 0;
  }

  // Asks without waiting: the bridge has not closed the connection.
  bool still_open() const { return !peer_has_closed(socket_); }

  void end_sending() { shutdown_send(socket_); }
  void close() { socket_.close(); }

 private:
  Socket socket_;
  SocketStream stream_{socket_};
  FrameReader reader_{stream_};
};

// An accept loop over a real loopback listener, stopped with the value.
class RunningBridge {
 public:
  explicit RunningBridge(BridgeTimings timings = {}, AcceptHooks hooks = {})
      : token_(make_bridge_token().value()) {
    auto [sender, receiver] = make_channel<BridgeRequest>();
    requests = std::move(receiver);
    auto listener = listen_loopback();
    if (!listener) throw std::runtime_error("listen: " + listener.error().text);
    port_ = local_port(*listener).value();
    BridgeContext context{
        .listener = std::move(*listener),
        .request_sender = std::move(sender),
        .token = token_,
        .timings = timings,
        .hooks = std::move(hooks),
    };
    active_connections = context.active_connections;
    handshakes = context.handshakes;
    loop_ = std::jthread([context = std::move(context)](std::stop_token stop) mutable {
      bridge_accept_loop(std::move(context), stop);
    });
  }
  RunningBridge(const RunningBridge&) = delete;
  RunningBridge& operator=(const RunningBridge&) = delete;
  ~RunningBridge() {
    loop_.request_stop();
    // Wakes the accept that the loop is blocked in.
    (void)connect_loopback(port_);
  }

  std::uint16_t port() const { return port_; }
  const std::string& token() const { return token_; }

  // A peer that passed the handshake.
  std::unique_ptr<Peer> authenticated_peer() {
    auto peer = std::make_unique<Peer>(port_);
    if (!peer->authenticate(token_)) throw std::runtime_error("handshake refused");
    return peer;
  }

  // The GUI's end of the request channel.
  RequestReceiver requests;
  ConnectionCounter active_connections;
  std::shared_ptr<HandshakeQueue> handshakes;

 private:
  std::string token_;
  std::uint16_t port_ = 0;
  std::jthread loop_;
};

// Waits until `condition` holds, for at most `limit`.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace zuna::desktop::bridge::testing
