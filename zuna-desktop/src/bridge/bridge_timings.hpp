#pragma once
// The time limits of the bridge; tests shorten them.

#include <chrono>

namespace zuna::desktop::bridge {

struct BridgeTimings {
  // The whole first frame of a connection, however its bytes trickle in.
  std::chrono::milliseconds handshake{5000};
  // An authenticated connection silent this long ends.
  std::chrono::milliseconds idle{120000};
  // How long a pick waits for the operator's answer.
  std::chrono::milliseconds reply_wait{90000};
  // How often a pick that waits checks that its peer is still connected.
  std::chrono::milliseconds peer_check{250};
  // A send the peer does not take within this fails the connection.
  std::chrono::milliseconds send{5000};
  // After a failed accept, or a connection thread that could not start.
  std::chrono::milliseconds accept_retry{100};
};

// Authenticated connections served at once, and connections still in
// their handshake.
inline constexpr unsigned kMaxAuthenticatedConnections = 4;
inline constexpr unsigned kMaxUnauthenticatedConnections = 8;

}  // namespace zuna::desktop::bridge
