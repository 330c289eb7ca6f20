// The bridge's conversation over a real loopback socket, byte for byte.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "bridge/bridge_timings.hpp"
#include "bridge/connection_handler.hpp"
#include "support/bridge_peer.hpp"
#include "zuna/clock.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zuna::desktop::bridge {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::frame_bytes;
using testing::handshake_text;
using testing::Peer;
using testing::RunningBridge;

constexpr std::string_view kOk = R"({"ok":true})";
constexpr std::string_view kPong = R"({"ok":true,"app":"zarvel"})";

// Bytes to send, and the reply frame expected (none: the bridge must close
// the connection without a reply).
struct Step {
  // Empty when nothing is to be sent and the step only waits for the close.
  std::string send;
  std::optional<std::string> reply;
  bool end_stream = false;  // the peer ends its sending side afterwards
};

// One connection from start to end, with its steps played in order. Steps after a refusal check
// that the connection is really closed.
struct Exchange {
  std::string name;
  bool authenticate;  // the valid handshake comes first
  std::vector<Step> steps;
};

// Builds a whole frame of n bytes and keeps its first four, so the prefix is encoded just as in
// ordinary frames. Sent alone, it announces a payload that never follows.
std::string length_prefix(std::uint32_t n) { return frame_bytes(std::string(n, ' ')).substr(0, 4); }

// A ping padded with spaces to exactly `size` bytes.
std::string ping_of_size(std::size_t size) {
  // The bare text has 15 bytes. The spaces go in before the closing brace, so for 65536 there are
  // 65521 of them and the JSON stays valid. A size below 15 would make the subtraction wrap
  // around.
  std::string text = R"({"type":"ping"})";
  text.insert(text.size() - 1, size - text.size(), ' ');
  return text;
}

std::vector<Exchange> exchanges(const std::string& token) {
  std::string other = token;
  // Changes only the last digit and keeps it a hex digit, so the wrong token differs from the
  // right one in nothing but its value.
  other.back() = other.back() == '0' ? '1' : '0';
  // The cases fix three outcomes. A handshake that is JSON but lacks the right token gets
  // ok:false, and one that is not JSON gets no reply at all. After the handshake, an unreadable or
  // unknown request gets an error and the connection goes on. A frame over 65536 bytes, a payload
  // that is not UTF-8 or a stream that ends early closes it without a word. The limit itself is
  // allowed: 65536 bytes are answered, 65537 are not.
  return {
      {"handshake accepted", false, {{frame_bytes(handshake_text(token)), std::string(kOk)}}},
      {"wrong token of the right length", false, {{frame_bytes(handshake_text(other)), R"({"ok":false})"}, {"", {}}}},
      {"token too short", false, {{frame_bytes(handshake_text(token.substr(1))), R"({"ok":false})"}, {"", {}}}},
      {"token a number", false, {{frame_bytes(R"({"token":7})"), R"({"ok":false})"}}},
      {"token missing", false, {{frame_bytes(R"({"tokens":"x"})"), R"({"ok":false})"}}},
      {"handshake an array", false, {{frame_bytes(R"(["token"])"), R"({"ok":false})"}}},
      {"handshake a string", false, {{frame_bytes(R"("token")"), R"({"ok":false})"}}},
      {"handshake not JSON", false, {{frame_bytes("token"), {}}}},
      {"handshake empty frame", false, {{frame_bytes(""), {}}}},
      {"handshake over the limit", false, {{length_prefix(65537), {}}}},
      {"handshake ends inside the prefix", false, {{std::string("\x05\x00", 2), {}, true}}},
      {"request not JSON, connection goes on", true,
       {{frame_bytes("{type"), R"({"error":"istek çözümlenemedi"})"}, {frame_bytes(R"({"type":"ping"})"), std::string(kPong)}}},
      {"empty request frame", true, {{frame_bytes(""), R"({"error":"istek çözümlenemedi"})"}}},
      {"request an array", true, {{frame_bytes(R"(["ping"])"), R"({"error":"bilinmeyen istek"})"}}},
      {"type in capitals", true, {{frame_bytes(R"({"type":"PING"})"), R"({"error":"bilinmeyen istek"})"}}},
      {"type a number", true, {{frame_bytes(R"({"type":1})"), R"({"error":"bilinmeyen istek"})"}}},
      {"type missing", true, {{frame_bytes(R"({"hint":"x"})"), R"({"error":"bilinmeyen istek"})"}}},
      {"type another word", true, {{frame_bytes(R"({"type":"pin"})"), R"({"error":"bilinmeyen istek"})"}}},
      {"ping with extra keys", true, {{frame_bytes(R"({"x":[1,{"y":null}],"type":"ping"})"), std::string(kPong)}}},
      {"frame of exactly 65536 bytes", true, {{frame_bytes(ping_of_size(65536)), std::string(kPong)}}},
      {"frame of 65537 bytes", true, {{length_prefix(65537) + std::string(65537, ' '), {}}}},
      {"request not UTF-8", true, {{frame_bytes("{\"type\":\"p\xff\"}"), {}}}},
      {"end inside a payload", true, {{length_prefix(10) + "{\"ty", {}, true}}},
  };
}

TEST(ConnectionHandler, AnswersEveryExchangeByteForByte) {
  RunningBridge bridge;
  for (const Exchange& exchange : exchanges(bridge.token())) {
    SCOPED_TRACE(exchange.name);
    // A new connection for every exchange, since many of them end with the bridge closing it.
    Peer peer(bridge.port());
    if (exchange.authenticate) {
      ASSERT_TRUE(peer.authenticate(bridge.token()));
    }
    for (const Step& step : exchange.steps) {
      peer.send_raw(step.send);
      if (step.end_stream) peer.end_sending();
      if (step.reply) {
        EXPECT_EQ(peer.reply(), step.reply);
      } else {
        EXPECT_TRUE(peer.closed_by_bridge());
      }
    }
  }
  // None of the refused or ended connections still holds a place.
  EXPECT_TRUE(eventually([&] { return bridge.active_connections->load() == 0; }));
}

TEST(ConnectionHandler, DefaultTimeLimits) {
  // Other tests shorten single limits to stay quick, so the values used by default are pinned
  // here.
  const BridgeTimings timings;
  EXPECT_EQ(timings.handshake, 5s);
  EXPECT_EQ(timings.idle, 120s);
  EXPECT_EQ(timings.reply_wait, 90s);
  EXPECT_EQ(timings.peer_check, 250ms);
  EXPECT_EQ(timings.send, 5s);
  EXPECT_EQ(timings.accept_retry, 100ms);
  EXPECT_EQ(kMaxAuthenticatedConnections, 4u);
  EXPECT_EQ(kMaxUnauthenticatedConnections, 8u);
}

TEST(ConnectionHandler, PingRecordsTheTimeOfTheLastContact) {
  RunningBridge bridge;
  auto peer = bridge.authenticated_peer();
  // The time is shared by all bridges in the process. Setting it to zero keeps a ping from an
  // earlier test from passing for this one.
  last_bridge_ping.store(0);
  // Taken before the ping and compared again after it, so the recorded second must lie between the
  // two.
  const std::int64_t before = now_unix_seconds();
  ASSERT_EQ(peer->exchange(R"({"type":"ping"})"), kPong);
  const std::int64_t recorded = last_bridge_ping.load();
  EXPECT_GE(recorded, before);
  EXPECT_LE(recorded, now_unix_seconds());
}

TEST(ConnectionHandler, FourAuthenticatedConnectionsAndTheirRelease) {
  RunningBridge bridge;
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < 4; ++i) peers.push_back(bridge.authenticated_peer());
  {
    Peer fifth(bridge.port());
    // The token is right and the place is still refused: the limit counts authenticated
    // connections, and its reply differs from the one for a wrong token.
    EXPECT_EQ(fifth.exchange(handshake_text(bridge.token())), R"({"error":"köprü dolu"})");
    EXPECT_TRUE(fifth.closed_by_bridge());
  }
  // The refused one gave its place back at once: still four counted.
  EXPECT_EQ(bridge.active_connections->load(), 4u);
  for (auto& peer : peers) EXPECT_EQ(peer->exchange(R"({"type":"ping"})"), kPong);

  peers.front()->close();
  // The place comes free only once the connection's thread has noticed the close; connecting
  // sooner could still meet a full bridge.
  ASSERT_TRUE(eventually([&] { return bridge.active_connections->load() == 3; }));
  Peer fifth(bridge.port());
  EXPECT_TRUE(fifth.authenticate(bridge.token()));
  EXPECT_EQ(fifth.exchange(R"({"type":"ping"})"), kPong);
}

TEST(ConnectionHandler, SilentAuthenticatedConnectionEndsAndFreesItsPlace) {
  BridgeTimings timings;
  // Short enough to run out while the peer sends nothing after its handshake.
  timings.idle = 300ms;
  RunningBridge bridge(timings);
  auto peer = bridge.authenticated_peer();
  EXPECT_EQ(bridge.active_connections->load(), 1u);
  EXPECT_TRUE(peer->closed_by_bridge());
  EXPECT_TRUE(eventually([&] { return bridge.active_connections->load() == 0; }));
}

// The GUI's side: takes the next request within the wait.
std::optional<BridgeRequest> next_request(RunningBridge& bridge) {
  auto request = bridge.requests.receive_until(std::chrono::steady_clock::now() + 5s);
  // Both a wait that ran out and a closed channel come back as no request.
  if (!request) return std::nullopt;
  return std::move(*request);
}

TEST(ConnectionHandler, PickHandsTheHintOverAndWritesTheAnswer) {
  RunningBridge bridge;
  auto peer = bridge.authenticated_peer();
  // The letter takes two bytes in UTF-8, so the hint is 400 bytes long and the part expected is
  // 240. The cut is made after 120 characters, not 120 bytes; a byte count would give 60 letters.
  std::string long_hint;
  for (int i = 0; i < 200; ++i) long_hint += "ş";
  std::string first_120;
  for (int i = 0; i < 120; ++i) first_120 += "ş";

  struct Case {
    std::string request;
    std::string hint_seen;
  };
  // A hint that is missing or not a string is handed over as an empty one, and the pick still goes
  // ahead.
  const std::vector<Case> cases = {
      {R"({"type":"pick","hint":"Ahmet"})", "Ahmet"},
      {R"({"type":"pick"})", ""},
      {R"({"type":"pick","hint":42})", ""},
      {R"({"type":"pick","hint":")" + long_hint + "\"}", first_120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    peer->send(c.request);
    auto request = next_request(bridge);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->hint, c.hint_seen);
    EXPECT_FALSE(request->reply.connection_gone());
    // Sending consumes the reply, so each request can be answered once.
    ASSERT_TRUE(std::move(request->reply).send(BridgeReply::error("Onaylanmadı.")));
    EXPECT_EQ(peer->reply(), R"({"error":"Onaylanmadı."})");
  }

  peer->send(R"({"type":"pick"})");
  auto request = next_request(bridge);
  ASSERT_TRUE(request);
  // A quote, a backslash and a control character have to be escaped in the JSON, while the Turkish
  // letter goes out as it is.
  FillAnswer fill{.password = SecretString("p\"a\\s\x01ş"),
                  .taxpayer_name = "Örnek A.Ş.",
                  .username = "kullanici",
                  .vkn = "1234567890"};
  ASSERT_TRUE(std::move(request->reply).send(BridgeReply::fill(std::move(fill))));
  EXPECT_EQ(peer->reply(),
            R"({"ok":true,"password":"p\"a\\s\u0001ş","taxpayer_name":"Örnek A.Ş.","username":"kullanici","vkn":"1234567890"})");
}

TEST(ConnectionHandler, PickWithoutAnAnswerTimesOutAndTheConnectionGoesOn) {
  BridgeTimings timings;
  // Shortened from 90 s so that the wait for the GUI runs out within the test.
  timings.reply_wait = 300ms;
  RunningBridge bridge(timings);
  auto peer = bridge.authenticated_peer();

  peer->send(R"({"type":"pick","hint":"x"})");
  auto request = next_request(bridge);
  ASSERT_TRUE(request);
  EXPECT_EQ(peer->reply(), R"({"error":"onay zaman aşımı"})");
  // The request is stale now, and a late answer comes back to be wiped.
  EXPECT_TRUE(request->reply.connection_gone());
  // The channel refuses the late answer and gives it back inside the error, so the password stays
  // in the caller's hands instead of being lost on the way.
  auto late = std::move(request->reply).send(BridgeReply::fill(FillAnswer{.password = SecretString("gizli")}));
  ASSERT_FALSE(late);
  EXPECT_EQ(std::get<FillAnswer>(late.error().value).password, "gizli");
  EXPECT_EQ(peer->exchange(R"({"type":"ping"})"), kPong);

  // Dropped unanswered: the same reply, at once.
  peer->send(R"({"type":"pick"})");
  // The request is a temporary that dies at the end of this statement, and its reply goes with it
  // unsent.
  ASSERT_TRUE(next_request(bridge));
  EXPECT_EQ(peer->reply(), R"({"error":"onay zaman aşımı"})");
}

TEST(ConnectionHandler, PickWhosePeerClosesMeanwhileBecomesStaleAndEndsTheConnection) {
  RunningBridge bridge;
  auto peer = bridge.authenticated_peer();
  peer->send(R"({"type":"pick","hint":"x"})");
  auto request = next_request(bridge);
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->reply.connection_gone());
  // A connection waiting for the GUI still holds its place.
  EXPECT_EQ(bridge.active_connections->load(), 1u);

  peer->close();
  // Noticed within a few checks, long before the reply wait of 90 s ends.
  EXPECT_TRUE(eventually([&] { return request->reply.connection_gone(); }, 2s));
  // With no one left to read it, the fill answer comes back to the sender just as after a timeout.
  auto back = std::move(request->reply).send(BridgeReply::fill(FillAnswer{.password = SecretString("gizli")}));
  ASSERT_FALSE(back);
  EXPECT_EQ(std::get<FillAnswer>(back.error().value).password, "gizli");
  EXPECT_TRUE(eventually([&] { return bridge.active_connections->load() == 0; }, 2s));
}

TEST(ConnectionHandler, PickWhenTheGuiNoLongerReceives) {
  RunningBridge bridge;
  auto peer = bridge.authenticated_peer();
  // The receiving end goes while the bridge still runs, as when the GUI has stopped.
  bridge.requests.close();
  // Told apart from an approval that timed out, and the connection remains usable for the ping
  // below.
  EXPECT_EQ(peer->exchange(R"({"type":"pick","hint":"x"})"), R"({"error":"uygulama durumu hazır değil"})");
  EXPECT_EQ(peer->exchange(R"({"type":"ping"})"), kPong);
}

TEST(ConnectionHandler, PeerThatStopsReadingEndsAtTheSendTimeLimit) {
  BridgeTimings timings;
  // Counts once a send can make no progress, which happens when the buffers on both sides are
  // full.
  timings.send = 200ms;
  RunningBridge bridge(timings);
  auto peer = bridge.authenticated_peer();
  // The GUI answers every pick with a large fill answer...
  std::jthread gui([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      // Short waits let the loop notice the stop request soon after the test ends.
      auto request = bridge.requests.receive_until(std::chrono::steady_clock::now() + 50ms);
      if (!request) continue;
      // Close to the frame limit, so that few answers are needed to fill the buffers.
      FillAnswer answer{.password = SecretString(std::string(65000, 'p'))};
      (void)std::move(request->reply).send(BridgeReply::fill(std::move(answer)));
    }
  });
  // ...that the peer never reads, until the socket buffers are full.
  std::jthread flood([&] {
    // If all were answered, 5000 picks would bring about 325 MB, far more than the socket buffers
    // take.
    for (int i = 0; i < 5000; ++i) peer->send(R"({"type":"pick"})");
  });
  // The connection can only end through the send limit: the peer keeps its socket open and never
  // reads.
  EXPECT_TRUE(eventually([&] { return bridge.active_connections->load() == 0; }, 30s));
  // Both threads use the peer or the bridge. They are declared after them, so they are joined
  // before either is destroyed.
  peer->end_sending();
}

TEST(ConnectionHandler, SlowPeerIsClosedAtTheHandshakeDeadline) {
  BridgeTimings timings;
  // The limit covers the handshake as a whole. If it started over with every byte received, one
  // byte a second would keep the connection open until the frame was complete.
  timings.handshake = 2s;
  RunningBridge bridge(timings);
  Peer peer(bridge.port());
  const std::string bytes = frame_bytes(handshake_text(bridge.token()));
  const auto start = std::chrono::steady_clock::now();
  bool closed = false;
  // One byte a second: every receive is short, the frame never completes.
  for (std::size_t i = 0; i < bytes.size() && !closed; ++i) {
    peer.send_raw(bytes.substr(i, 1));
    std::this_thread::sleep_for(1s);
    // Looked at only once the limit has clearly passed. With one-second steps, the first look
    // comes after about three seconds, which leaves room below the 4.5 s bound.
    if (std::chrono::steady_clock::now() - start > 2500ms) closed = peer.closed_by_bridge();
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(closed);
  EXPECT_LT(took, 4500ms);
}

TEST(ConnectionHandler, ANewcomerEndsTheOldestPeerStillInItsHandshake) {
  BridgeTimings timings;
  timings.handshake = 20s;  // every close below comes from a newcomer
  RunningBridge bridge(timings);
  std::vector<std::unique_ptr<Peer>> idle;
  // Eight fills every place for peers that have not authenticated yet.
  for (int i = 0; i < 8; ++i) {
    idle.push_back(std::make_unique<Peer>(bridge.port(), 2s));
    // Accepted one by one, in this order.
    ASSERT_TRUE(eventually([&] { return bridge.handshakes->waiting() == idle.size(); }));
  }

  // The ninth takes the place of the first, not the first's of the ninth.
  Peer ninth(bridge.port());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(idle[0]->closed_by_bridge());
  // Far below the handshake limit of 20 s, so the close can only be the newcomer's doing.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(ninth.authenticate(bridge.token()));
  EXPECT_EQ(ninth.exchange(R"({"type":"ping"})"), kPong);
  for (std::size_t i = 1; i < idle.size(); ++i) EXPECT_TRUE(idle[i]->still_open()) << i;

  // An authenticated peer holds no place: the next newcomer fills the one
  // it left, the one after ends the oldest of the seven still waiting.
  ASSERT_TRUE(eventually([&] { return bridge.handshakes->waiting() == 7; }));
  Peer tenth(bridge.port());
  // The tenth must be counted before the eleventh connects, or the queue might not be full yet.
  ASSERT_TRUE(eventually([&] { return bridge.handshakes->waiting() == 8; }));
  EXPECT_TRUE(idle[1]->still_open());
  Peer eleventh(bridge.port());
  EXPECT_TRUE(idle[1]->closed_by_bridge());
  for (std::size_t i = 2; i < idle.size(); ++i) EXPECT_TRUE(idle[i]->still_open()) << i;
  EXPECT_TRUE(idle[2]->authenticate(bridge.token()));
  EXPECT_TRUE(tenth.authenticate(bridge.token()));
  EXPECT_TRUE(eleventh.authenticate(bridge.token()));
  // After the eleventh, eight waited: six of the first group and the two newcomers. Three of these
  // authenticated, which leaves idle[3] to idle[7]. Together with the ninth they make four
  // authenticated peers, just the limit.
  EXPECT_EQ(bridge.handshakes->waiting(), 5u);
}

TEST(ConnectionHandler, SilentPeersAreEndedBeforeOnesWhoseBytesWait) {
  // The connection threads are held back, so that what the peers send
  // stays unread until the end.
  struct Held {
    std::mutex mutex;
    std::vector<std::move_only_function<void()>> bodies;
  };
  auto held = std::make_shared<Held>();
  AcceptHooks hooks;
  hooks.start_thread = [held](std::move_only_function<void()> body) {
    const std::lock_guard lock(held->mutex);
    held->bodies.push_back(std::move(body));
    // Reports a started thread, so the bridge keeps the socket and the place although nobody reads
    // yet.
    return true;
  };
  BridgeTimings timings;
  timings.handshake = 20s;
  RunningBridge bridge(timings, hooks);
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < 8; ++i) {
    peers.push_back(std::make_unique<Peer>(bridge.port(), 2s));
    ASSERT_TRUE(eventually([&] { return bridge.handshakes->waiting() == peers.size(); }));
  }
  // The second sends its token, the first is a byte into its frame.
  peers[1]->send(handshake_text(bridge.token()));
  // A single byte, no complete frame: what counts is that something waits to be read, not that it
  // makes sense.
  peers[0]->send_raw("\x10");
  // Gives the bytes time to reach the bridge's sockets before the next newcomer makes it choose.
  std::this_thread::sleep_for(100ms);

  // Newcomers end the silent ones, oldest first, then the oldest of all.
  std::vector<std::unique_ptr<Peer>> newcomers;
  // Six rounds end peers 2 to 7. Afterwards the queue holds the first two peers and six newcomers,
  // so it is full again.
  for (std::size_t silent = 2; silent < peers.size(); ++silent) {
    newcomers.push_back(std::make_unique<Peer>(bridge.port(), 2s));
    EXPECT_TRUE(peers[silent]->closed_by_bridge()) << silent;
    EXPECT_TRUE(peers[0]->still_open() && peers[1]->still_open()) << silent;
  }
  // Now the first two and newcomers, which are silent too: the oldest of
  // these goes first.
  newcomers.push_back(std::make_unique<Peer>(bridge.port(), 2s));
  // Both older peers have bytes waiting, so age decides only among the silent newcomers, and the
  // first of these goes.
  EXPECT_TRUE(newcomers.front()->closed_by_bridge());
  EXPECT_TRUE(peers[0]->still_open() && peers[1]->still_open());
  // Bytes wait on every one: the oldest of all goes.
  for (std::size_t i = 1; i < newcomers.size(); ++i) newcomers[i]->send_raw("\x10");
  std::this_thread::sleep_for(100ms);
  Peer last(bridge.port(), 2s);
  // With bytes on every connection, silence no longer tells them apart and plain age decides.
  EXPECT_TRUE(peers[0]->closed_by_bridge());
  EXPECT_TRUE(peers[1]->still_open());
  for (std::size_t i = 1; i < newcomers.size(); ++i) EXPECT_TRUE(newcomers[i]->still_open()) << i;

  // The threads start: the second was kept for its token.
  std::vector<std::move_only_function<void()>> bodies;
  {
    const std::lock_guard lock(held->mutex);
    // Taken out under the lock and started after it is released.
    bodies = std::move(held->bodies);
  }
  for (auto& body : bodies) ASSERT_TRUE(start_detached_thread(std::move(body)));
  // The token was sent long before any thread ran; it has waited in the socket and is answered
  // now.
  EXPECT_EQ(peers[1]->reply(), kOk);
  EXPECT_EQ(peers[1]->exchange(R"({"type":"ping"})"), kPong);
}

#ifndef _WIN32
TEST(ConnectionHandler, ConnectionWhoseTimeLimitsCannotBeSetIsClosedAtOnce) {
  // A pipe takes no socket options: the handler must neither read nor wait.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  auto handshakes = HandshakeQueue::make(kMaxUnauthenticatedConnections);
  // The socket takes over the writing end, so the test itself closes only fds[0].
  ConnectionContext context{.socket = Socket(fds[1]),
                            .token = std::string(64, 'a'),
                            .request_sender = {},
                            .active_connections = make_connection_counter(),
                            .handshake_place = handshakes->enter(fds[1])};
  // The place is taken before the handler runs, so the zero at the end shows that the handler gave
  // it back.
  EXPECT_EQ(handshakes->waiting(), 1u);
  handle_bridge_connection(std::move(context));
  char byte = 0;
  // A read result of 0 means the end of the stream: the writing end is closed and no reply was put
  // into the pipe. Were it still open, this read would block.
  EXPECT_EQ(::read(fds[0], &byte, 1), 0);  // closed, nothing written
  ::close(fds[0]);
  EXPECT_EQ(handshakes->waiting(), 0u);
}
#endif

}  // namespace
}  // namespace zuna::desktop::bridge
