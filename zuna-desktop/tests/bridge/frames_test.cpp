// The frame codec on its own, over a stream in memory that can hand its
// bytes out in pieces of any size.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "bridge/frames.hpp"
#include "support/bridge_peer.hpp"

namespace zuna::desktop::bridge {
namespace {

using testing::frame_bytes;

// Serves its input from the front and collects what is written. Both directions can be made to
// move only a few bytes per call, as a real socket may.
class MemoryStream final : public ByteStream {
 public:
  explicit MemoryStream(std::string input = {}, std::size_t piece = 1 << 20) : input_(std::move(input)), piece_(piece) {}
  IoResult<std::size_t> read_some(std::span<char> out) override {
    // The smallest of the caller's room, the piece size and what is left. Once the input is used
    // up this is 0, which the reader takes as the end of the stream.
    const std::size_t n = std::min({out.size(), piece_, input_.size() - read_});
    std::memcpy(out.data(), input_.data() + read_, n);
    read_ += n;
    return n;
  }
  IoResult<std::size_t> write_some(std::string_view bytes) override {
    // With a limit of 0 every write succeeds but takes nothing.
    const std::size_t n = std::min(bytes.size(), accept_per_write);
    output.append(bytes.substr(0, n));
    return n;
  }
  std::string output;
  std::size_t accept_per_write = 1 << 20;

 private:
  std::string input_;
  std::size_t piece_;
  std::size_t read_ = 0;
};

// The four length bytes alone, for announcing more payload than follows: 5 gives 05 00 00 00.
std::string prefix_of(std::uint32_t n) { return frame_bytes(std::string(n, 'x')).substr(0, 4); }

// With neither text nor error set, the read must succeed without a frame, which stands for the end
// of the stream. An empty text is different: a frame of length zero.
struct ReadCase {
  std::string name;
  std::string bytes;
  std::optional<std::string> text;           // the frame read, when one is
  std::optional<IoErrorKind> error = {};     // the error, when one is
  // Left empty when only the kind is to be checked.
  std::string error_text = {};
};

TEST(Frames, ReadsFramesAndRefusesBrokenOnes) {
  const std::string full(65536, 'a');
  // An end inside the prefix counts as a plain end, an end inside the payload as an error. The
  // largest length is refused from the prefix alone, as no payload follows. The lone c3 lacks its
  // second byte, and ed a0 80 would encode U+D800, which UTF-8 forbids.
  const std::vector<ReadCase> cases = {
      {"empty frame", frame_bytes(""), ""},
      {"exactly the limit", frame_bytes(full), full},
      {"one byte over the limit", prefix_of(65537) + "a", {}, IoErrorKind::InvalidData, "mesaj çok büyük"},
      {"largest length", "\xff\xff\xff\xff", {}, IoErrorKind::InvalidData, "mesaj çok büyük"},
      {"end before any byte", "", {}},
      {"end inside the prefix", std::string("\x02\x00", 2), {}},
      {"end inside the payload", prefix_of(5) + "ab", {}, IoErrorKind::UnexpectedEnd},
      {"not UTF-8", frame_bytes("a\xc3"), {}, IoErrorKind::InvalidData, "UTF-8 değil"},
      {"a surrogate", frame_bytes("\xed\xa0\x80"), {}, IoErrorKind::InvalidData, "UTF-8 değil"},
      {"multi-byte text", frame_bytes("çğış"), "çğış"},
  };
  for (const ReadCase& c : cases) {
    // Each case runs once byte by byte and once in one go; the result must not depend on how the
    // bytes arrive.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
      SCOPED_TRACE(c.name + ", pieces of " + std::to_string(piece));
      MemoryStream stream(c.bytes, piece);
      FrameReader reader(stream);
      auto frame = read_frame(reader);
      if (c.error) {
        ASSERT_FALSE(frame);
        EXPECT_EQ(frame.error().kind, *c.error);
        if (!c.error_text.empty()) {
          EXPECT_EQ(frame.error().text, c.error_text);
        }
        continue;
      }
      ASSERT_TRUE(frame) << frame.error().text;
      ASSERT_EQ(frame->has_value(), c.text.has_value());
      if (c.text) {
        EXPECT_EQ((*frame)->view(), *c.text);
      }
    }
  }
}

TEST(Frames, ReadsSeveralFramesFromOneBuffer) {
  MemoryStream stream(frame_bytes("{}") + frame_bytes("[1]") + frame_bytes(std::string(9000, 'z')));
  // One reader has to serve all the calls: the stream may hand over several frames at once, and
  // the reader keeps what goes beyond the current one.
  FrameReader reader(stream);
  EXPECT_EQ((*read_frame(reader))->view(), "{}");
  EXPECT_EQ((*read_frame(reader))->view(), "[1]");
  EXPECT_EQ((*read_frame(reader))->view(), std::string(9000, 'z'));
  EXPECT_FALSE(read_frame(reader)->has_value());
}

TEST(Frames, WritesTheLengthLittleEndianOrInTheMachinesOrder) {
  MemoryStream wire;
  wire.accept_per_write = 3;  // partial sends are continued
  ASSERT_TRUE(write_frame(wire, "{\"a\":1}"));
  // Four length bytes and seven of payload, so at least four writes of three. The explicit 11 is
  // needed because the literal contains zero bytes.
  EXPECT_EQ(wire.output, std::string("\x07\x00\x00\x00{\"a\":1}", 11));

  MemoryStream native;
  ASSERT_TRUE(write_frame(native, "{}", LengthOrder::Native));
  std::uint32_t length = 0;
  // Copying into an integer reads the bytes in the machine's own order, so the check holds on any
  // processor.
  std::memcpy(&length, native.output.data(), 4);
  EXPECT_EQ(length, 2u);
  MemoryStream back(native.output);
  FrameReader reader(back, LengthOrder::Native);
  EXPECT_EQ((*read_frame(reader))->view(), "{}");
}

// The limit applies to the payload: 65536 bytes pass and make 65540 with the prefix. One byte more
// is refused before anything reaches the stream.
TEST(Frames, RefusesToWriteOverTheLimitOrIntoAStreamThatTakesNothing) {
  MemoryStream stream;
  ASSERT_TRUE(write_frame(stream, std::string(65536, ' ')));
  EXPECT_EQ(stream.output.size(), 65540u);

  MemoryStream refused;
  auto over = write_frame(refused, std::string(65537, ' '));
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().kind, IoErrorKind::InvalidData);
  EXPECT_EQ(over.error().text, "mesaj çok büyük");
  EXPECT_TRUE(refused.output.empty());

  MemoryStream full;
  full.accept_per_write = 0;
  // A write that takes nothing must end in an error; continuing it like a partial write would loop
  // forever.
  auto zero = write_frame(full, "{}");
  ASSERT_FALSE(zero);
  EXPECT_EQ(zero.error().kind, IoErrorKind::WriteZero);
}

}  // namespace
}  // namespace zuna::desktop::bridge
