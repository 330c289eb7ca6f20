#pragma once
// The idle lock of the frame: the vault is idle once its session is gone or
// no vault operation has stamped it for `idle_timeout_ms`. Input does not
// stamp it, so scrolling or typing a search does not hold the lock back.

#include <chrono>

#include "zuna/vault.hpp"

namespace zuna::desktop {

struct App;

// A last activity in the future counts as now.
bool vault_idle(const Vault& vault, std::chrono::nanoseconds now);

// Locks a signed-in App whose vault is idle.
void lock_when_idle(App& app);

}  // namespace zuna::desktop
