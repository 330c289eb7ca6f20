#pragma once
// Loopback TCP for the browser bridge: a listener on 127.0.0.1 with a port
// the system chooses, and connections with receive and send time-outs. One
// implementation over POSIX sockets, one over Winsock 2.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "platform/io_error.hpp"

namespace zuna::desktop {

// An open socket, closed when the value goes.
class Socket {
 public:
  static constexpr std::intptr_t kClosed = -1;

  Socket() noexcept = default;
  explicit Socket(std::intptr_t handle) noexcept : handle_(handle) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
  }
  ~Socket() { close(); }

  bool is_open() const noexcept { return handle_ != kClosed; }
  std::intptr_t handle() const noexcept { return handle_; }
  void close() noexcept;

 private:
  std::intptr_t handle_ = kClosed;
};

// Bound to 127.0.0.1 on a free port and listening.
IoResult<Socket> listen_loopback();
IoResult<std::uint16_t> local_port(const Socket& listener);
IoResult<Socket> accept_connection(const Socket& listener);
IoResult<Socket> connect_loopback(std::uint16_t port);

// A receive or send waiting longer than `limit` fails with TimedOut. The
// system takes 0 for "no limit", so the shortest limit set is 1 ms.
IoStatus set_receive_timeout(const Socket& socket, std::chrono::milliseconds limit);
IoStatus set_send_timeout(const Socket& socket, std::chrono::milliseconds limit);

// Some bytes, 0 once the peer has ended the stream; interruptions are retried.
IoResult<std::size_t> receive(const Socket& socket, std::span<char> out);
// Some of `bytes`; interruptions are retried, a closed peer is an error and
// never a signal.
IoResult<std::size_t> send(const Socket& socket, std::string_view bytes);

// Asks without waiting and without taking any byte whether the peer has
// ended the stream or the connection has failed. Bytes waiting to be read
// mean it is still there.
bool peer_has_closed(const Socket& socket) noexcept;

// For a thread other than the socket's owner, which keeps the socket with
// this handle open meanwhile: whether bytes have arrived that nobody has
// read yet, and ending both directions, which wakes a thread blocked on it.
bool has_unread_bytes(std::intptr_t handle) noexcept;
void shutdown_both(std::intptr_t handle) noexcept;
// Ends the sending direction: the peer reads the end of the stream.
void shutdown_send(const Socket& socket) noexcept;

}  // namespace zuna::desktop
