#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io_error.hpp"
#include "platform/socket.hpp"

namespace zuna::desktop {
namespace {

int fd_of(const Socket& socket) noexcept { return static_cast<int>(socket.handle()); }

IoError socket_error(int code) {
  IoError error = io_error_from_code(code);
  // SO_RCVTIMEO and SO_SNDTIMEO report their expiry this way.
  if (code == EAGAIN || code == EWOULDBLOCK) error.kind = IoErrorKind::TimedOut;
  return error;
}

// Reads errno, so it has to run right after the failing call, before another call can overwrite
// it.
std::unexpected<IoError> fail() { return std::unexpected(socket_error(errno)); }

sockaddr_in loopback_address(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

IoResult<Socket> new_stream_socket() {
  // Setting close-on-exec at creation leaves no moment in which a child started by another thread
  // could inherit the descriptor.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail();
  return Socket(fd);
}

IoStatus set_time_option(const Socket& socket, int option, std::chrono::milliseconds limit) {
  const auto ms = limit.count() < 1 ? 1 : limit.count();
  timeval value{};
  value.tv_sec = static_cast<time_t>(ms / 1000);
  // tv_usec must stay below one million: 2500 ms becomes 2 s and 500000 µs, and a limit of 0
  // becomes 0 s and 1000 µs.
  value.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  if (::setsockopt(fd_of(socket), SOL_SOCKET, option, &value, sizeof value) != 0) return fail();
  return {};
}

}  // namespace

void Socket::close() noexcept {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
  // Marking it closed makes a second close, such as the destructor's, do nothing.
  handle_ = kClosed;
}

IoResult<Socket> listen_loopback() {
  auto socket = new_stream_socket();
  if (!socket) return socket;
  const sockaddr_in address = loopback_address(0);
  // The error is built before the local Socket is destroyed, so closing it cannot disturb errno.
  if (::bind(fd_of(*socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail();
  if (::listen(fd_of(*socket), SOMAXCONN) != 0) return fail();
  return socket;
}

IoResult<std::uint16_t> local_port(const Socket& listener) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd_of(listener), reinterpret_cast<sockaddr*>(&address), &size) != 0) return fail();
  return ntohs(address.sin_port);
}

IoResult<Socket> accept_connection(const Socket& listener) {
  for (;;) {
    const int fd = ::accept4(fd_of(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return Socket(fd);
    if (errno != EINTR) return fail();
  }
}

IoResult<Socket> connect_loopback(std::uint16_t port) {
  auto socket = new_stream_socket();
  if (!socket) return socket;
  const sockaddr_in address = loopback_address(port);
  if (::connect(fd_of(*socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail();
  return socket;
}

IoStatus set_receive_timeout(const Socket& socket, std::chrono::milliseconds limit) {
  return set_time_option(socket, SO_RCVTIMEO, limit);
}

IoStatus set_send_timeout(const Socket& socket, std::chrono::milliseconds limit) {
  return set_time_option(socket, SO_SNDTIMEO, limit);
}

IoResult<std::size_t> receive(const Socket& socket, std::span<char> out) {
  for (;;) {
    // An empty `out` also yields 0, which a caller cannot tell from the end of the stream.
    const ssize_t n = ::recv(fd_of(socket), out.data(), out.size(), 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return fail();
  }
}

IoResult<std::size_t> send(const Socket& socket, std::string_view bytes) {
  for (;;) {
    // May take fewer bytes than given, so the caller sends the rest. MSG_NOSIGNAL turns SIGPIPE
    // into an EPIPE error.
    const ssize_t n = ::send(fd_of(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return fail();
  }
}

bool peer_has_closed(const Socket& socket) noexcept {
  for (;;) {
    char byte = 0;
    // MSG_DONTWAIT affects this call alone; the socket itself stays blocking.
    const ssize_t n = ::recv(fd_of(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n >= 0) return n == 0;
    if (errno == EINTR) continue;
    // Nothing to read yet means the peer is still there; another error, such as a reset, counts as
    // closed.
    return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

bool has_unread_bytes(std::intptr_t handle) noexcept {
  int count = 0;
  return ::ioctl(static_cast<int>(handle), FIONREAD, &count) == 0 && count > 0;
}

void shutdown_both(std::intptr_t handle) noexcept { (void)::shutdown(static_cast<int>(handle), SHUT_RDWR); }

void shutdown_send(const Socket& socket) noexcept { (void)::shutdown(fd_of(socket), SHUT_WR); }

}  // namespace zuna::desktop
