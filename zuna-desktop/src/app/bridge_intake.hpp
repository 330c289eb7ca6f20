#pragma once
// The program's side of the browser bridge: its file, the requests its
// connections hand over, and the one waiting for the operator.

#include <optional>

#include "app/pending_approval.hpp"
#include "bridge/bridge_file.hpp"
#include "bridge/request_channel.hpp"

namespace zuna::desktop {

struct BridgeIntake {
  std::optional<bridge::BridgeFileGuard> bridge_file;  // present while the bridge runs
  bridge::RequestReceiver bridge_requests;             // drained every frame
  std::optional<PendingApproval> pending_approval;
};

}  // namespace zuna::desktop
