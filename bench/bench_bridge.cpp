// The bridge over loopback: ping round trips on one authenticated
// connection, and 200 connections opened and closed in a row after which
// the bridge must still answer. Bounded in count, so a fault cannot make
// them run for ever.
#include <benchmark/benchmark.h>

#include "support/bridge_peer.hpp"

namespace {

using namespace zuna::desktop::bridge;
using namespace zuna::desktop::bridge::testing;

constexpr std::string_view kPing = R"({"type":"ping"})";
constexpr std::string_view kPong = R"({"ok":true,"app":"zarvel"})";

void BM_PingRoundTrip(benchmark::State& state) {
  RunningBridge bridge;
  auto peer = bridge.authenticated_peer();
  for (auto _ : state) {
    if (peer->exchange(kPing) != kPong) {
      state.SkipWithError("ping not answered");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PingRoundTrip)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredConnectionsThenPing(benchmark::State& state) {
  RunningBridge bridge;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      Peer peer(bridge.port());
      peer.close();
    }
    // Connections still in their handshake may hold every place for a
    // moment; the bridge must be answering again soon after.
    const bool answered = eventually([&] {
      Peer peer(bridge.port(), std::chrono::seconds(2));
      return peer.authenticate(bridge.token()) && peer.exchange(kPing) == kPong;
    });
    if (!answered) {
      state.SkipWithError("bridge stopped answering");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TwoHundredConnectionsThenPing)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
