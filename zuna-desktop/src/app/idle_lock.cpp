#include "app/idle_lock.hpp"

#include <algorithm>

#include "app/app.hpp"
#include "app/saturating_time.hpp"
#include "app/session_actions.hpp"

namespace zuna::desktop {

bool vault_idle(const Vault& vault, std::chrono::nanoseconds now) {
  if (!vault.session) return true;
  const std::chrono::nanoseconds since =
      std::max(saturating_difference(now, vault.last_activity), std::chrono::nanoseconds(0));
  // Whole milliseconds, as the vault core counts them.
  const auto since_ms = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  return since_ms >= vault.idle_timeout_ms;
}

void lock_when_idle(App& app) {
  if (!app.role || !app.vault || !vault_idle(*app.vault, app.services.clock->monotonic())) return;
  lock_app(app, "idle", &App::info_text, "Boşta kilit: zuna kapatıldı, anahtar bellekten silindi.");
  app.focus_lock_field = true;
}

}  // namespace zuna::desktop
