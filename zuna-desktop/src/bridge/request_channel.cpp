/*
 * Writes the answer to a pick as JSON and waits for that answer on its reply channel. The wait is
 * cut into slices so that the peer watch can be asked between them, and it closes the receiver
 * before returning.
 */
#include "bridge/request_channel.hpp"

#include <algorithm>

#include "zuna/json_writer.hpp"

namespace zuna::desktop::bridge {
namespace {

// Begins with a comma, so an earlier member must already stand in the object.
void write_member(SecretString& out, std::string_view key, std::string_view value) {
  out.push_back(',');
  json::write_string(out, key);
  out.push_back(':');
  json::write_string(out, value);
}

}  // namespace

SecretString reply_json(const BridgeReply& reply) {
  SecretString out;
  if (const auto* error = std::get_if<std::string>(&reply.value)) {
    out.append(std::string_view("{\"error\":"));
    json::write_string(out, *error);
    out.push_back('}');
    return out;
  }
  const FillAnswer& fill = std::get<FillAnswer>(reply.value);
  out.append(std::string_view("{\"ok\":true"));
  // The sorted key order comes from the order of these calls; a new member has to be put in its
  // place by hand.
  write_member(out, "password", fill.password.view());
  write_member(out, "taxpayer_name", fill.taxpayer_name);
  write_member(out, "username", fill.username);
  write_member(out, "vkn", fill.vkn);
  out.push_back('}');
  return out;
}

BridgeReply approval_timeout_value() { return BridgeReply::error("onay zaman aşımı"); }

std::pair<ReplySender, ReplyReceiver> make_reply_channel() {
  auto [sender, receiver] = make_channel<BridgeReply>();
  return {ReplySender(std::move(sender)), std::move(receiver)};
}

std::optional<BridgeReply> wait_bridge_reply(ReplyReceiver& receiver, std::chrono::milliseconds limit,
                                             const PeerWatch& peer) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  std::optional<BridgeReply> outcome;
  for (;;) {
    // With a limit of 1000 ms and a watch every 300 ms, the slices end at about 300, 600, 900 and
    // 1000 ms.
    const Clock::time_point slice_end = peer.gone ? std::min(deadline, Clock::now() + peer.every) : deadline;
    auto reply = receiver.receive_until(slice_end);
    if (reply) {
      outcome = std::move(*reply);
      break;
    }
    // Tested before the peer is asked: without a watch the slice runs to the deadline, and calling
    // an empty `gone` would throw.
    if (reply.error() == ReceiveFailure::Disconnected || Clock::now() >= deadline) {
      outcome = approval_timeout_value();
      break;
    }
    // The outcome stays empty here, which tells the caller that nobody is left to answer.
    if (peer.gone()) break;
  }
  // From here a late answer fails at the GUI's send.
  receiver.close();
  return outcome;
}

}  // namespace zuna::desktop::bridge
