#include "bridge/request_channel.hpp"

#include "zuna/json_writer.hpp"

namespace zuna::desktop::bridge {
namespace {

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

BridgeReply wait_bridge_reply(ReplyReceiver& receiver, std::chrono::milliseconds limit) {
  auto reply = receiver.receive_until(std::chrono::steady_clock::now() + limit);
  // Closing the channel here makes a late answer fail at the GUI's send.
  receiver.close();
  if (!reply) return approval_timeout_value();
  return std::move(*reply);
}

}  // namespace zuna::desktop::bridge
