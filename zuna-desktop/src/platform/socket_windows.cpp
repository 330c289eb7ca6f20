#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "platform/io_error.hpp"
#include "platform/socket.hpp"

namespace zuna::desktop {
namespace {

SOCKET handle_of(const Socket& socket) noexcept { return static_cast<SOCKET>(socket.handle()); }

IoError socket_error(int code) {
  IoError error = io_error_from_code(code);
  // SO_RCVTIMEO and SO_SNDTIMEO report their expiry this way.
  if (code == WSAETIMEDOUT || code == WSAEWOULDBLOCK) error.kind = IoErrorKind::TimedOut;
  return error;
}

std::unexpected<IoError> fail() { return std::unexpected(socket_error(::WSAGetLastError())); }

// Winsock is started once for the process and never cleaned up: sockets of
// detached threads may live until the process ends.
IoStatus start_winsock() {
  static std::once_flag once;
  static int result = 0;
  std::call_once(once, [] {
    WSADATA data{};
    result = ::WSAStartup(MAKEWORD(2, 2), &data);
  });
  if (result != 0) return std::unexpected(socket_error(result));
  return {};
}

sockaddr_in loopback_address(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

IoResult<Socket> new_stream_socket() {
  if (auto started = start_winsock(); !started) return std::unexpected(started.error());
  const SOCKET handle = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (handle == INVALID_SOCKET) return fail();
  return Socket(static_cast<std::intptr_t>(handle));
}

IoStatus set_time_option(const Socket& socket, int option, std::chrono::milliseconds limit) {
  const DWORD ms = limit.count() < 1 ? 1 : static_cast<DWORD>(limit.count());
  if (::setsockopt(handle_of(socket), SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms) != 0) {
    return fail();
  }
  return {};
}

// Waits until the socket can be read or written without blocking, for at
// most the time limit set on it. The limit is enforced here rather than
// left to the blocking call: after a blocking call timed out Winsock leaves
// the socket in an undefined state, and wine does not time such calls out.
IoStatus wait_ready(const Socket& socket, int option) {
  DWORD ms = 0;
  int size = sizeof ms;
  if (::getsockopt(handle_of(socket), SOL_SOCKET, option, reinterpret_cast<char*>(&ms), &size) != 0) return fail();
  if (ms == 0) return {};  // no limit
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(handle_of(socket), &ready);
  timeval limit{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
  const bool reading = option == SO_RCVTIMEO;
  const int n = ::select(0, reading ? &ready : nullptr, reading ? nullptr : &ready, nullptr, &limit);
  if (n == SOCKET_ERROR) return fail();
  if (n == 0) return std::unexpected(socket_error(WSAETIMEDOUT));
  return {};
}

// A send once the socket is writable takes at most this much, so that it
// does not block for long on a peer that has stopped reading.
constexpr std::size_t kSendChunk = 16384;

int chunk_size(std::size_t size, std::size_t limit = 1u << 30) noexcept {
  return static_cast<int>(size > limit ? limit : size);
}

}  // namespace

void Socket::close() noexcept {
  if (handle_ != kClosed) ::closesocket(static_cast<SOCKET>(handle_));
  handle_ = kClosed;
}

IoResult<Socket> listen_loopback() {
  auto socket = new_stream_socket();
  if (!socket) return socket;
  // No other program may bind the same port while the bridge holds it.
  const BOOL exclusive = TRUE;
  (void)::setsockopt(handle_of(*socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                     sizeof exclusive);
  const sockaddr_in address = loopback_address(0);
  if (::bind(handle_of(*socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail();
  if (::listen(handle_of(*socket), SOMAXCONN) != 0) return fail();
  return socket;
}

IoResult<std::uint16_t> local_port(const Socket& listener) {
  sockaddr_in address{};
  int size = sizeof address;
  if (::getsockname(handle_of(listener), reinterpret_cast<sockaddr*>(&address), &size) != 0) return fail();
  return ntohs(address.sin_port);
}

IoResult<Socket> accept_connection(const Socket& listener) {
  const SOCKET handle = ::accept(handle_of(listener), nullptr, nullptr);
  if (handle == INVALID_SOCKET) return fail();
  return Socket(static_cast<std::intptr_t>(handle));
}

IoResult<Socket> connect_loopback(std::uint16_t port) {
  auto socket = new_stream_socket();
  if (!socket) return socket;
  const sockaddr_in address = loopback_address(port);
  if (::connect(handle_of(*socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail();
  return socket;
}

IoStatus set_receive_timeout(const Socket& socket, std::chrono::milliseconds limit) {
  return set_time_option(socket, SO_RCVTIMEO, limit);
}

IoStatus set_send_timeout(const Socket& socket, std::chrono::milliseconds limit) {
  return set_time_option(socket, SO_SNDTIMEO, limit);
}

IoResult<std::size_t> receive(const Socket& socket, std::span<char> out) {
  if (auto ready = wait_ready(socket, SO_RCVTIMEO); !ready) return std::unexpected(ready.error());
  for (;;) {
    const int n = ::recv(handle_of(socket), out.data(), chunk_size(out.size()), 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (::WSAGetLastError() != WSAEINTR) return fail();
  }
}

IoResult<std::size_t> send(const Socket& socket, std::string_view bytes) {
  if (auto ready = wait_ready(socket, SO_SNDTIMEO); !ready) return std::unexpected(ready.error());
  for (;;) {
    const int n = ::send(handle_of(socket), bytes.data(), chunk_size(bytes.size(), kSendChunk), 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (::WSAGetLastError() != WSAEINTR) return fail();
  }
}

bool peer_has_closed(const Socket& socket) noexcept {
  // A peek on a blocking socket waits for data: it is asked only once the
  // socket is readable, which it also is once the peer has closed.
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(handle_of(socket), &readable);
  timeval now{0, 0};
  const int ready = ::select(0, &readable, nullptr, nullptr, &now);
  if (ready == SOCKET_ERROR) return true;
  if (ready == 0) return false;
  char byte = 0;
  const int n = ::recv(handle_of(socket), &byte, 1, MSG_PEEK);
  if (n == SOCKET_ERROR) return ::WSAGetLastError() != WSAEWOULDBLOCK;
  return n == 0;
}

bool has_unread_bytes(std::intptr_t handle) noexcept {
  u_long count = 0;
  return ::ioctlsocket(static_cast<SOCKET>(handle), FIONREAD, &count) == 0 && count > 0;
}

void shutdown_both(std::intptr_t handle) noexcept { (void)::shutdown(static_cast<SOCKET>(handle), SD_BOTH); }

void shutdown_send(const Socket& socket) noexcept { (void)::shutdown(handle_of(socket), SD_SEND); }

}  // namespace zuna::desktop
