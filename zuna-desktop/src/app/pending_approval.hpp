#pragma once
// The one fill request of the browser that waits for the operator.

#include <chrono>
#include <string>

#include "bridge/request_channel.hpp"

namespace zuna::desktop {

inline constexpr std::chrono::seconds kApprovalTimeLimit{60};

struct PendingApproval {
  bridge::ReplySender reply;
  std::string hint;
  std::string search;                  // the approval window's search field
  std::chrono::nanoseconds deadline{};  // monotonic: arrival + 60 s
};

}  // namespace zuna::desktop
