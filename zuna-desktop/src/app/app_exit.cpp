/*
 * Winds down what could outlast the window in three independent steps. Each is skipped when its
 * state is absent and clears that state when it runs, so a second call finds nothing left to do.
 */
#include "app/app_exit.hpp"

#include "app/app.hpp"
#include "app/clipboard_clearing.hpp"

namespace zuna::desktop {

void on_app_exit(App& app) {
  if (app.clipboard_clear_at) {
    app.clipboard_clear_at.reset();
    (void)replace_own_clipboard_text(app.services.clipboard);
  }
  if (app.intake.pending_approval) {
    PendingApproval pending = std::move(*app.intake.pending_approval);
    app.intake.pending_approval.reset();
    // A connection that has gone takes no refusal; nothing to tell.
    (void)std::move(pending.reply).send(bridge::BridgeReply::error(kClosingReply));
  }
  if (app.intake.bridge_file) {
    bridge::remove_bridge_file(*app.intake.bridge_file);
    app.intake.bridge_file.reset();
  }
}

}  // namespace zuna::desktop
