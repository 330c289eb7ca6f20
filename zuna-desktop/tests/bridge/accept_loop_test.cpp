// The accept thread under failures of the system.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "bridge/accept_loop.hpp"
#include "support/bridge_peer.hpp"

namespace zuna::desktop::bridge {
namespace {

using namespace std::chrono_literals;
using testing::Peer;
using testing::RunningBridge;

TEST(AcceptLoop, FailingAcceptWaitsBeforeTryingAgain) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  AcceptHooks hooks;
  hooks.accept = [calls](const Socket&) -> IoResult<Socket> {
    ++*calls;
    return std::unexpected(IoError{IoErrorKind::Other, 103, "Software caused connection abort (os error 103)"});
  };
  {
    BridgeContext context{.listener = {}, .request_sender = {}, .token = std::string(64, 'a'), .hooks = hooks};
    std::jthread loop([context = std::move(context)](std::stop_token stop) mutable {
      bridge_accept_loop(std::move(context), stop);
    });
    std::this_thread::sleep_for(1s);
  }
  // With 100 ms between attempts, about ten calls in a second; a busy loop
  // would make millions.
  EXPECT_GE(calls->load(), 5);
  EXPECT_LE(calls->load(), 13);
}

TEST(AcceptLoop, ConnectionThreadThatCannotStartCostsOnlyItsSocket) {
  auto starts = std::make_shared<std::atomic<int>>(0);
  AcceptHooks hooks;
  hooks.start_thread = [starts](std::move_only_function<void()> body) {
    // The first connection finds no thread; the next ones do.
    if (starts->fetch_add(1) == 0) return false;
    return start_detached_thread(std::move(body));
  };
  RunningBridge bridge({}, hooks);
  Peer refused(bridge.port());
  EXPECT_TRUE(refused.closed_by_bridge());
  Peer served(bridge.port());
  EXPECT_TRUE(served.authenticate(bridge.token()));
  EXPECT_EQ(served.exchange(R"({"type":"ping"})"), R"({"ok":true,"app":"zarvel"})");
  EXPECT_EQ(starts->load(), 2);
}

}  // namespace
}  // namespace zuna::desktop::bridge
