// The request and reply channels between the bridge threads and the GUI.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "bridge/request_channel.hpp"
#include "bridge/channel.hpp"

namespace zuna::desktop::bridge {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Channel, ManySendersOneReceiverLosesNothing) {
  auto [sender, receiver] = make_channel<int>();
  std::vector<std::jthread> producers;
  // Each producer sends its own range, the third one 2000 to 2999, so no two values are equal and
  // the size of the set shows whether any was lost: 4 times 1000.
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([p, s = sender]() mutable {
      for (int i = 0; i < 1000; ++i) ASSERT_TRUE(s.send(p * 1000 + i));
    });
  }
  // If this sender stayed, the channel would keep a live sender after the producers end, and the
  // loop below would stop with TimedOut.
  sender = Sender<int>();  // only the producers' copies remain
  std::set<int> seen;
  for (;;) {
    // Disconnected may be reported only when the queue is empty and the last sender has gone, so
    // leaving the loop this way means everything sent was received. The 5 seconds only keep a
    // broken channel from hanging the test.
    auto value = receiver.receive_until(Clock::now() + 5s);
    if (!value) {
      EXPECT_EQ(value.error(), ReceiveFailure::Disconnected);
      break;
    }
    seen.insert(*value);
  }
  EXPECT_EQ(seen.size(), 4000u);
  EXPECT_TRUE(receiver.disconnected());
}

TEST(Channel, ReceiveWaitsUntilTheDeadlineOrTheValue) {
  auto [sender, receiver] = make_channel<int>();
  const auto start = Clock::now();
  // The limit is a point in time, not a duration. Only waking too early is an error here, since a
  // busy machine may wake the thread late.
  auto none = receiver.receive_until(start + 150ms);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), ReceiveFailure::TimedOut);
  EXPECT_GE(Clock::now() - start, 150ms);
  EXPECT_FALSE(receiver.try_receive());

  // The pause gives the receiver time to be waiting already, so the value has to wake it.
  std::jthread late([s = sender]() mutable {
    std::this_thread::sleep_for(50ms);
    (void)s.send(7);
  });
  EXPECT_EQ(receiver.receive_until(Clock::now() + 5s), 7);
}

TEST(Channel, SendToAGoneReceiverHandsTheValueBack) {
  auto [sender, receiver] = make_channel<std::string>();
  ASSERT_TRUE(sender.send("queued"));
  EXPECT_FALSE(sender.receiver_gone());
  receiver.close();
  EXPECT_TRUE(sender.receiver_gone());
  auto back = sender.send("late");
  ASSERT_FALSE(back);
  EXPECT_EQ(back.error(), "late");
}

TEST(ReplyChannel, WaitGivesTheAnswerOrTheTimeOutValue) {
  {
    auto [reply, receiver] = make_reply_channel();
    ASSERT_TRUE(std::move(reply).send(BridgeReply::error("Kayıt bulunamadı.")));
    EXPECT_EQ(reply_json(*wait_bridge_reply(receiver, 5s)).view(), R"({"error":"Kayıt bulunamadı."})");
  }
  {
    auto [reply, receiver] = make_reply_channel();
    const auto start = Clock::now();
    // Running out of time gives a reply to pass on, not an empty result, so it can be
    // dereferenced.
    EXPECT_EQ(reply_json(*wait_bridge_reply(receiver, 100ms)).view(), R"({"error":"onay zaman aşımı"})");
    EXPECT_GE(Clock::now() - start, 100ms);
    // The wait closes the receiving end when it gives up, so an answer that comes later finds
    // nobody waiting.
    EXPECT_TRUE(reply.connection_gone());
  }
  {
    auto [reply, receiver] = make_reply_channel();
    { ReplySender dropped = std::move(reply); }
    // A sender dropped unanswered gives the same text as a time-out, so only the clock tells them
    // apart: this must end at once and not after 5 seconds.
    const auto start = Clock::now();
    EXPECT_EQ(reply_json(*wait_bridge_reply(receiver, 5s)).view(), R"({"error":"onay zaman aşımı"})");
    EXPECT_LT(Clock::now() - start, 1s);
  }
}

TEST(ReplyChannel, WaitWatchingThePeerEndsWhenItHasGone) {
  {
    auto [reply, receiver] = make_reply_channel();
    int checks = 0;
    // Asked every 20 ms, the peer is gone at the third check, after about 60 ms. The result is
    // then empty, unlike a time-out, because there is nobody left to answer.
    const PeerWatch peer{.every = 20ms, .gone = [&] { return ++checks == 3; }};
    const auto start = Clock::now();
    EXPECT_FALSE(wait_bridge_reply(receiver, 5s, peer));
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(reply.connection_gone());
  }
  {
    // An answer given between checks is taken, and the deadline still holds.
    auto [reply, receiver] = make_reply_channel();
    const PeerWatch peer{.every = 20ms, .gone = [] { return false; }};
    // 70 ms falls between the checks at about 60 and 80 ms. The thread uses reply by reference,
    // which holds because gui is declared later and joins before reply is destroyed.
    std::jthread gui([&reply] {
      std::this_thread::sleep_for(70ms);
      (void)std::move(reply).send(BridgeReply::error("Onaylanmadı."));
    });
    auto answer = wait_bridge_reply(receiver, 5s, peer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(reply_json(*answer).view(), R"({"error":"Onaylanmadı."})");
    auto [silent, silent_receiver] = make_reply_channel();
    const auto start = Clock::now();
    // Five checks fit into these 100 ms, and none of them may push the deadline back.
    EXPECT_EQ(reply_json(*wait_bridge_reply(silent_receiver, 100ms, peer)).view(), R"({"error":"onay zaman aşımı"})");
    EXPECT_GE(Clock::now() - start, 100ms);
    EXPECT_LT(Clock::now() - start, 1s);
  }
}

TEST(ReplyChannel, QueuedRequestsOfAClosedChannelAreReleased) {
  auto [sender, receiver] = make_channel<BridgeRequest>();
  auto [reply, reply_receiver] = make_reply_channel();
  ASSERT_TRUE(sender.send(BridgeRequest{std::move(reply), "x"}));
  // Closing has to destroy the requests still in the queue, not just refuse new ones; otherwise
  // the reply sender inside would live on and the other side would wait out its full 5 seconds.
  receiver.close();
  // The request's reply sender went with it: the waiting side ends at once.
  EXPECT_EQ(reply_json(*wait_bridge_reply(reply_receiver, 5s)).view(), R"({"error":"onay zaman aşımı"})");
}

}  // namespace
}  // namespace zuna::desktop::bridge
