#pragma once
// What a connection thread hands the GUI thread for one "pick", and the
// answer that comes back on the request's own single-use reply channel.

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/channel.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop::bridge {

// The login handed to the extension.
struct FillAnswer {
  SecretString password{};
  std::string taxpayer_name{};
  std::string username{};  // the entry's userid
  std::string vkn{};
};

// {"error": text} or the fill answer.
struct BridgeReply {
  std::variant<std::string, FillAnswer> value;

  static BridgeReply error(std::string_view text) { return BridgeReply{std::string(text)}; }
  static BridgeReply fill(FillAnswer answer) { return BridgeReply{std::move(answer)}; }
};

// Compact JSON with the keys in sorted order; wiped, since a fill answer
// holds a password.
SecretString reply_json(const BridgeReply& reply);

// {"error":"onay zaman aşımı"}
BridgeReply approval_timeout_value();

// The GUI's end of one request's reply channel; it answers once.
class ReplySender {
 public:
  explicit ReplySender(Sender<BridgeReply> sender) : sender_(std::move(sender)) {}

  // The connection thread stopped waiting for this answer (it gave up, or
  // its connection ended). A request found so is stale.
  bool connection_gone() const { return sender_.receiver_gone(); }

  // Hands the answer over; when nobody waits any more the answer comes
  // back, so that the caller wipes it and records no delivery.
  std::expected<void, BridgeReply> send(BridgeReply reply) && {
    Sender<BridgeReply> sender = std::move(sender_);
    return sender.send(std::move(reply));
  }

 private:
  Sender<BridgeReply> sender_;
};

using ReplyReceiver = Receiver<BridgeReply>;

struct BridgeRequest {
  ReplySender reply;
  std::string hint;  // at most 120 characters, empty when none was sent
};

using RequestSender = Sender<BridgeRequest>;
using RequestReceiver = Receiver<BridgeRequest>;

std::pair<ReplySender, ReplyReceiver> make_reply_channel();

// How a waiting connection learns that the asker has gone: `gone` is asked
// every `every` (above zero) while the answer is awaited. Without `gone`
// nobody asks.
struct PeerWatch {
  std::chrono::milliseconds every{};
  std::function<bool()> gone{};
};

// The answer, or the time-out value once `limit` has passed or the GUI
// dropped the request unanswered; none when the watch found the asker gone
// first. The channel is closed on every way out, so that the GUI's answer
// from then on fails at its send and the request is stale to it.
std::optional<BridgeReply> wait_bridge_reply(ReplyReceiver& receiver, std::chrono::milliseconds limit,
                                             const PeerWatch& peer = {});

}  // namespace zuna::desktop::bridge
