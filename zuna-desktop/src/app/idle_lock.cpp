/*
 * Tells whether the vault has gone idle, locks a signed-in App once it has, and then asks for the
 * focus in the lock field.
 */
#include "app/idle_lock.hpp"

#include "app/app.hpp"
#include "app/session_actions.hpp"

namespace zuna::desktop {

bool vault_idle(const Vault& vault, std::chrono::nanoseconds now) {
  return !vault.session || idle_limit_reached(vault, now);
}

void lock_when_idle(App& app) {
  if (!app.role || !app.vault || !vault_idle(*app.vault, app.services.clock->monotonic())) return;
  lock_app(app, "idle", &App::info_text, "Boşta kilit: zuna kapatıldı, anahtar bellekten silindi.");
  app.focus_lock_field = true;
}

}  // namespace zuna::desktop
