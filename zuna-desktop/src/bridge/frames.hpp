#pragma once
// The frame codec of the bridge, used by both of its ends: a 4-byte length
// and that many bytes of UTF-8 JSON, at most kFrameLimit bytes either way.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/io_error.hpp"
#include "platform/socket.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop::bridge {

inline constexpr std::size_t kFrameLimit = 65536;

// The bridge's wire is little-endian; the browser's native messaging on a
// relay's standard streams uses the machine's own order.
enum class LengthOrder : std::uint8_t { LittleEndian, Native };

// What frames travel over.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Some bytes, 0 when the stream ended cleanly.
  virtual IoResult<std::size_t> read_some(std::span<char> out) = 0;
  // Some of `bytes`; 0 means the stream took nothing.
  virtual IoResult<std::size_t> write_some(std::string_view bytes) = 0;
};

// A connected socket. With a deadline set, every receive waits only for the
// time left until it, so that a whole frame has one time limit however its
// bytes trickle in; without one, the socket's own receive time-out holds.
class SocketStream final : public ByteStream {
 public:
  explicit SocketStream(const Socket& socket) : socket_(socket) {}
  void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) { deadline_ = deadline; }
  IoResult<std::size_t> read_some(std::span<char> out) override;
  IoResult<std::size_t> write_some(std::string_view bytes) override;

 private:
  const Socket& socket_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

// Reads frames through an 8192-byte buffer, which is wiped when the reader
// goes: a relay's frames carry passwords.
class FrameReader {
 public:
  explicit FrameReader(ByteStream& stream, LengthOrder order = LengthOrder::LittleEndian)
      : stream_(stream), order_(order) {}
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;
  ~FrameReader() { secure_wipe(buffer_.data(), buffer_.size()); }

  ByteStream& stream() noexcept { return stream_; }
  LengthOrder order() const noexcept { return order_; }
  // Up to out.size() bytes from the buffer or, when it is empty, the stream.
  IoResult<std::size_t> read_some(std::span<char> out);

 private:
  ByteStream& stream_;
  LengthOrder order_;
  std::array<char, 8192> buffer_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

// One frame's text; none when the stream ended cleanly before a whole
// length prefix. Over the limit: InvalidData "mesaj çok büyük"; not UTF-8:
// InvalidData "UTF-8 değil"; an end inside the frame: UnexpectedEnd.
IoResult<std::optional<SecretString>> read_frame(FrameReader& reader);

// Writes the length and the text as one unit; a text over the limit is
// refused with "mesaj çok büyük" and nothing is sent.
IoStatus write_frame(ByteStream& stream, std::string_view text, LengthOrder order = LengthOrder::LittleEndian);

}  // namespace zuna::desktop::bridge
