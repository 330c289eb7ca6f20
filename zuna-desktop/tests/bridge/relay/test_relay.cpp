// The relay the browser starts, for tests: reads `bridge.json` from the data
// folder named on its command line, connects and sends the token, then
// passes each native-messaging frame from standard input to the bridge and
// the bridge's reply back to standard output.
//
// Exit status: 0 when standard input ended, 1 when the bridge could not be
// reached or refused the token, 2 when a frame could not be passed on.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/bridge_file.hpp"
#include "bridge/frames.hpp"
#include "platform/io_error.hpp"
#include "platform/socket.hpp"
#include "zuna/json_writer.hpp"

namespace {

using namespace zuna::desktop;
using namespace zuna::desktop::bridge;

// A standard stream of this process.
class DescriptorStream final : public ByteStream {
 public:
  explicit DescriptorStream(int fd) : fd_(fd) {}
  IoResult<std::size_t> read_some(std::span<char> out) override {
    for (;;) {
      const ssize_t n = ::read(fd_, out.data(), out.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return std::unexpected(last_io_error());
    }
  }
  IoResult<std::size_t> write_some(std::string_view bytes) override {
    for (;;) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return std::unexpected(last_io_error());
    }
  }

 private:
  int fd_;
};

struct BridgeAddress {
  std::uint16_t port = 0;
  std::string token;
};

std::optional<BridgeAddress> read_bridge_file(const std::filesystem::path& folder) {
  std::ifstream in(folder / kBridgeFileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto fields = read_bridge_file_text(text.str());
  if (!fields || !fields->port || *fields->port == 0 || *fields->port > 65535 || !fields->token) return std::nullopt;
  return BridgeAddress{static_cast<std::uint16_t>(*fields->port), *fields->token};
}

int fail(const char* what) {
  std::fprintf(stderr, "zarvel_test_relay: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: zarvel_test_relay <data folder>");
  const auto address = read_bridge_file(argv[1]);
  if (!address) return fail("bridge.json unreadable");
  auto socket = connect_loopback(address->port);
  if (!socket) return fail("bridge unreachable");

  SocketStream bridge(*socket);
  FrameReader from_bridge(bridge);
  std::string handshake = R"({"token":)";
  zuna::json::write_string(handshake, address->token);
  handshake += '}';
  if (!write_frame(bridge, handshake)) return fail("handshake not sent");
  auto accepted = read_frame(from_bridge);
  if (!accepted || !*accepted || (*accepted)->view() != R"({"ok":true})") return fail("handshake refused");

  DescriptorStream input(STDIN_FILENO);
  DescriptorStream output(STDOUT_FILENO);
  FrameReader from_browser(input, LengthOrder::Native);
  for (;;) {
    auto request = read_frame(from_browser);
    if (!request) return 2;
    if (!*request) return 0;
    if (!write_frame(bridge, (*request)->view())) return 2;
    auto reply = read_frame(from_bridge);
    if (!reply || !*reply) return 2;
    if (!write_frame(output, (*reply)->view(), LengthOrder::Native)) return 2;
  }
}
