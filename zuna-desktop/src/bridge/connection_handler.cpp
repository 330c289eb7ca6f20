#include "bridge/connection_handler.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "bridge/frames.hpp"
#include "bridge/token.hpp"
#include "zuna/clock.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/text.hpp"

namespace zuna::desktop::bridge {
namespace {

constexpr std::string_view kHandshakeAccepted = R"({"ok":true})";
constexpr std::string_view kHandshakeRefused = R"({"ok":false})";
constexpr std::string_view kBridgeFull = R"({"error":"köprü dolu"})";
constexpr std::string_view kUnparsable = R"({"error":"istek çözümlenemedi"})";
constexpr std::string_view kUnknownRequest = R"({"error":"bilinmeyen istek"})";
constexpr std::string_view kPong = R"({"ok":true,"app":"zarvel"})";
constexpr std::string_view kNotReady = R"({"error":"uygulama durumu hazır değil"})";

constexpr std::size_t kHintCharacters = 120;

enum class Shape { NotJson, NotObject, Object };

// Checks that `text` is one JSON document and, when it is an object, takes
// the string values of the named members (the last of a repeated one); a
// member of another type stays none.
template <std::size_t N>
Shape read_string_members(std::string_view text, const std::array<std::string_view, N>& names,
                          std::array<std::optional<std::string>, N>& values) {
  json::Reader reader(text);
  auto type = reader.peek();
  if (!type) return Shape::NotJson;
  if (*type != json::Type::Object) {
    return reader.skip_value() && reader.finish() ? Shape::NotObject : Shape::NotJson;
  }
  if (!reader.begin_object()) return Shape::NotJson;
  std::string key;
  for (;;) {
    auto more = reader.next_key(key);
    if (!more) return Shape::NotJson;
    if (!*more) break;
    const auto* name = std::find(names.begin(), names.end(), key);
    auto next = reader.peek();
    if (!next) return Shape::NotJson;
    if (name == names.end() || *next != json::Type::String) {
      if (!reader.skip_value()) return Shape::NotJson;
      if (name != names.end()) values[static_cast<std::size_t>(name - names.begin())].reset();
      continue;
    }
    std::string value;
    if (!reader.read_string(value)) return Shape::NotJson;
    values[static_cast<std::size_t>(name - names.begin())] = std::move(value);
  }
  return reader.finish() ? Shape::Object : Shape::NotJson;
}

// The first `limit` Unicode scalar values.
std::string first_characters(std::string_view text, std::size_t limit) {
  std::size_t pos = 0;
  for (std::size_t count = 0; count < limit && pos < text.size(); ++count) {
    std::uint32_t cp = 0;
    const std::size_t n = decode_utf8(text, pos, cp);
    pos += n == 0 ? 1 : n;
  }
  return std::string(text.substr(0, pos));
}

class Connection {
 public:
  explicit Connection(ConnectionContext& context)
      : context_(context), stream_(context.socket), reader_(stream_) {}

  void run() {
    // A connection whose time limits cannot be set could hang a thread
    // for ever: it is closed at once.
    if (!set_send_timeout(context_.socket, context_.timings.send)) return;
    if (!authenticate()) return;
    std::optional<ConnectionSlot> counted =
        ConnectionSlot::take(context_.active_connections, kMaxAuthenticatedConnections);
    if (!counted) {
      (void)write_frame(stream_, kBridgeFull);
      return;
    }
    stream_.set_deadline(std::nullopt);
    // On failure the handshake's shorter limit stays in force.
    (void)set_receive_timeout(context_.socket, context_.timings.idle);
    if (!write_frame(stream_, kHandshakeAccepted)) return;
    serve_requests();
  }

 private:
  // True when the first frame carried the token; a refusal is answered.
  bool authenticate() {
    stream_.set_deadline(std::chrono::steady_clock::now() + context_.timings.handshake);
    auto frame = read_frame(reader_);
    context_.handshake_place.reset();
    if (!frame || !*frame) return false;
    std::array<std::optional<std::string>, 1> token;
    const Shape shape = read_string_members<1>((*frame)->view(), {"token"}, token);
    if (shape == Shape::NotJson) return false;
    if (shape == Shape::Object && token[0] && token_matches(context_.token, *token[0])) return true;
    (void)write_frame(stream_, kHandshakeRefused);
    return false;
  }

  void serve_requests() {
    for (;;) {
      auto frame = read_frame(reader_);
      if (!frame || !*frame) return;
      std::array<std::optional<std::string>, 2> members;  // type, hint
      const Shape shape = read_string_members<2>((*frame)->view(), {"type", "hint"}, members);
      IoStatus written;
      if (shape == Shape::NotJson) {
        written = write_frame(stream_, kUnparsable);
      } else if (shape == Shape::NotObject || !members[0] || (*members[0] != "ping" && *members[0] != "pick")) {
        written = write_frame(stream_, kUnknownRequest);
      } else if (*members[0] == "ping") {
        last_bridge_ping.store(std::max<std::int64_t>(0, now_unix_seconds()));
        written = write_frame(stream_, kPong);
      } else {
        written = answer_pick(first_characters(members[1].value_or(""), kHintCharacters));
      }
      // A send that failed or ran out of time leaves the stream in an
      // unknown state: the connection ends.
      if (!written) return;
    }
  }

  IoStatus answer_pick(std::string hint) {
    auto [reply_sender, reply_receiver] = make_reply_channel();
    if (!context_.request_sender.send(BridgeRequest{std::move(reply_sender), std::move(hint)})) {
      return write_frame(stream_, kNotReady);
    }
    // A peer that closed while the operator decides must not be answered:
    // the closed channel makes the GUI's hand-over fail, so that nothing is
    // revealed or recorded for it.
    const PeerWatch peer{.every = context_.timings.peer_check,
                         .gone = [this] { return peer_has_closed(context_.socket); }};
    const std::optional<BridgeReply> reply = wait_bridge_reply(reply_receiver, context_.timings.reply_wait, peer);
    if (!reply) return std::unexpected(IoError{IoErrorKind::UnexpectedEnd, 0, "peer closed"});
    // Both the value and its text wipe themselves on every way out.
    const SecretString text = reply_json(*reply);
    return write_frame(stream_, text.view());
  }

  ConnectionContext& context_;
  SocketStream stream_;
  FrameReader reader_;
};

}  // namespace

void handle_bridge_connection(ConnectionContext context) {
  Connection(context).run();
  // The places taken and the socket are given back as `context` goes.
}

}  // namespace zuna::desktop::bridge
