// End to end through the real test relay process: native-messaging frames
// in on its standard input, the bridge's replies out on its standard output.
#include <gtest/gtest.h>

#if !defined(_WIN32) && defined(ZARVEL_TEST_RELAY)
#include <thread>

#include "bridge/bridge_start.hpp"
#include "support/relay_process.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop::bridge {
namespace {

using namespace std::chrono_literals;
using desktop::testing::native_frame;
using desktop::testing::RelayProcess;

// The bridge must be started first, because the relay looks up the port and token in the folder's
// bridge.json as it starts.
TEST(TestRelay, PingAndAnApprovedPickEndToEnd) {
  desktop::testing::TempFolder folder;
  auto started = start_bridge(system_file_system(), folder.path());
  ASSERT_TRUE(started && started->bridge_file);

  RelayProcess relay(folder.path());
  relay.send(R"({"type":"ping"})");
  EXPECT_EQ(relay.receive_raw(), native_frame(R"({"ok":true,"app":"zarvel"})"));

  // The GUI's side answers the pick that the relay passed on.
  std::jthread gui([&] {
    // Runs on its own thread because the test is blocked reading the relay's output until this
    // answer is sent.
    auto request = started->requests.receive_until(std::chrono::steady_clock::now() + 10s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->hint, "örnek");
    FillAnswer answer{.password = SecretString("Şifre\"1"),
                      .taxpayer_name = "Örnek Ltd.",
                      .username = "12345678901",
                      .vkn = "1234567890"};
    ASSERT_TRUE(std::move(request->reply).send(BridgeReply::fill(std::move(answer))));
  });
  relay.send(R"({"type":"pick","hint":"örnek"})");
  EXPECT_EQ(relay.receive_raw(),
            native_frame(R"({"ok":true,"password":"Şifre\"1","taxpayer_name":"Örnek Ltd.","username":"12345678901","vkn":"1234567890"})"));
  // Waits until the GUI's checks are done before the relay is told to stop.
  gui.join();

  // The end of input between two frames is the relay's normal way out, hence status 0.
  relay.end_input();
  EXPECT_EQ(relay.wait(), 0);
}

// Changes the token in the file while the running bridge keeps the one it started with, so the
// relay connects but its handshake is refused.
TEST(TestRelay, RefusedWithAStaleToken) {
  desktop::testing::TempFolder folder;
  auto started = start_bridge(system_file_system(), folder.path());
  ASSERT_TRUE(started && started->bridge_file);
  std::string text = desktop::testing::read_bytes(folder / "bridge.json").value();
  // Swaps one character for a different digit and keeps the length. It hits the token only if the
  // file ends with the token's last character, a quote and a brace.
  text[text.size() - 3] = text[text.size() - 3] == '0' ? '1' : '0';
  desktop::testing::write_bytes(folder / "bridge.json", text);

  RelayProcess relay(folder.path());
  EXPECT_EQ(relay.wait(), 1);
}

}  // namespace
}  // namespace zuna::desktop::bridge
#endif
