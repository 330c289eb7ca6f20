#include "bridge/frames.hpp"

#include <bit>
#include <cstring>

#include "zuna/text.hpp"

namespace zuna::desktop::bridge {
namespace {

IoError stream_error(IoErrorKind kind, std::string_view text) { return IoError{kind, 0, std::string(text)}; }

IoError too_large() { return stream_error(IoErrorKind::InvalidData, "mesaj çok büyük"); }

// Native order is passed through unswapped on any machine. Swapping is its own inverse, so reading
// and writing share this test.
bool swaps_bytes(LengthOrder order) noexcept {
  return order == LengthOrder::LittleEndian && std::endian::native == std::endian::big;
}

// Fills `out` completely; gives the number of bytes read before a clean end.
IoResult<std::size_t> read_full(FrameReader& reader, std::span<char> out) {
  // Fewer bytes than asked can only mean that the stream ended, since an error returns at once;
  // the callers compare the count with the size they wanted.
  std::size_t got = 0;
  while (got < out.size()) {
    auto n = reader.read_some(out.subspan(got));
    if (!n) return std::unexpected(std::move(n).error());
    if (*n == 0) break;
    got += *n;
  }
  return got;
}

}  // namespace

IoResult<std::size_t> SocketStream::read_some(std::span<char> out) {
  if (deadline_) {
    using namespace std::chrono;
    const auto left = ceil<milliseconds>(*deadline_ - steady_clock::now());
    if (left <= milliseconds::zero()) return std::unexpected(stream_error(IoErrorKind::TimedOut, "süre doldu"));
    if (auto set = set_receive_timeout(socket_, left); !set) return std::unexpected(set.error());
  }
  return receive(socket_, out);
}

IoResult<std::size_t> SocketStream::write_some(std::string_view bytes) { return send(socket_, bytes); }

IoResult<std::size_t> FrameReader::read_some(std::span<char> out) {
  // The stream is asked only when the buffer is used up, so a call may give less than was asked:
  // with 10 bytes held and 100 wanted it gives 10. At the end of the stream both indices become 0
  // and so does the result.
  if (start_ == end_) {
    auto n = stream_.read_some(buffer_);
    if (!n) return n;
    start_ = 0;
    end_ = *n;
  }
  const std::size_t n = std::min(out.size(), end_ - start_);
  std::memcpy(out.data(), buffer_.data() + start_, n);
  // Bytes handed out are wiped here already, not only when the reader goes.
  secure_wipe(buffer_.data() + start_, n);
  start_ += n;
  return n;
}

IoResult<std::optional<SecretString>> read_frame(FrameReader& reader) {
  std::array<char, 4> prefix{};
  auto got = read_full(reader, prefix);
  if (!got) return std::unexpected(std::move(got).error());
  if (*got < prefix.size()) return std::nullopt;

  std::uint32_t length = 0;
  std::memcpy(&length, prefix.data(), sizeof length);
  if (swaps_bytes(reader.order())) length = std::byteswap(length);
  if (length > kFrameLimit) return std::unexpected(too_large());

  SecretString text;
  text.resize(length);
  got = read_full(reader, text.span());
  if (!got) return std::unexpected(std::move(got).error());
  if (*got < length) return std::unexpected(stream_error(IoErrorKind::UnexpectedEnd, "akış mesajın ortasında bitti"));
  if (!is_valid_utf8(text.view())) return std::unexpected(stream_error(IoErrorKind::InvalidData, "UTF-8 değil"));
  return text;
}

IoStatus write_frame(ByteStream& stream, std::string_view text, LengthOrder order) {
  if (text.size() > kFrameLimit) return std::unexpected(too_large());
  // The limit check above makes this narrowing lossless.
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  if (swaps_bytes(order)) length = std::byteswap(length);

  // One unit on the wire: a length sent alone would wait for the peer's
  // acknowledgement before the text follows.
  SecretString frame;
  frame.reserve(sizeof length + text.size());
  frame.append(reinterpret_cast<const char*>(&length), sizeof length);
  frame.append(text);

  std::string_view rest = frame.view();
  // The stream may take only part of the frame, so the rest is offered again. Taking 0 bytes is an
  // error, as the loop would otherwise never end.
  while (!rest.empty()) {
    auto n = stream.write_some(rest);
    if (!n) return std::unexpected(std::move(n).error());
    if (*n == 0) return std::unexpected(stream_error(IoErrorKind::WriteZero, "gönderim hiçbir bayt almadı"));
    rest.remove_prefix(*n);
  }
  return {};
}

}  // namespace zuna::desktop::bridge
