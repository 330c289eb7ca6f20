#include "shell/frame.hpp"

#include <algorithm>

#include "app/app.hpp"
#include "app/approval_actions.hpp"
#include "app/automatic_copy.hpp"
#include "app/clipboard_clearing.hpp"
#include "app/idle_lock.hpp"
#include "app/tray_actions.hpp"
#include "screens/entry_editor.hpp"
#include "screens/main_pages.hpp"
#include "screens/approval_window.hpp"
#include "screens/side_panel.hpp"
#include "screens/status_line.hpp"
#include "shell/scale_shortcuts.hpp"
#include "shell/window_icon.hpp"
#include "ui/palette.hpp"
#include "ui/panels.hpp"
#include "ui/text_fields.hpp"
#include "ui/theme.hpp"

namespace zuna::desktop {
namespace {

// The right-hand panel's closure: it only hands the App on.
void entry_dialogs_shim(App& app) { entry_dialogs_ui(app); }

void draw_panels(App& app) {
  PanelLayout layout;
  const float content_width = layout.remaining_width();
  const float side_width = side_panel_width(content_width);
  const bool signed_in = app.role && app.vault;
  if (signed_in) {
    auto panel = layout.left("##side_panel", side_width, PanelFrame{tone_colour(Tone::SidePanelBackground)});
    side_panel_ui(app);
  }
  {
    auto panel = layout.bottom(
        "##status_line", 28.0f,
        PanelFrame{tone_colour(Tone::CardFill), 1.0f, tone_colour(Tone::Border), ImVec2(16.0f, 6.0f)});
    draw_status_line(app);
  }
  if (signed_in && app.page == Page::Entries && (app.editor_open() || app.import_preview)) {
    auto panel = layout.right(
        "##dialog_panel", dialog_panel_width(content_width, side_width),
        PanelFrame{tone_colour(Tone::CardFill), 1.0f, tone_colour(Tone::StrongBorder), ImVec2(20.0f, 16.0f)});
    entry_dialogs_shim(app);
  }
  {
    auto panel = layout.central("##central_page",
                                PanelFrame{tone_colour(Tone::PanelBackground), 0.0f, 0, ImVec2(24.0f, 20.0f)});
    draw_main_pages(app);
  }
}

// What every frame runs, seen or not: the timers, the bridge and the tray.
void run_timers_and_events(App& app, FrameContext& frame) {
  frame.request_repaint_after(kRepaintTick);
  if (clear_clipboard_when_due(app.clipboard_clear_at, app.services.clock->monotonic(), app.services.clipboard)) {
    app.info_text = kClipboardClearedNotice;
  }
  lock_when_idle(app);
  automatic_copy_step(app);
  take_bridge_requests(app);
  check_pending_approval(app);
  set_up_tray(app, window_icon_pixels(), kIconSize);
  handle_tray_events(app);
  close_to_tray(app);
  start_hidden_step(app);
  quit_step(app);
}

}  // namespace

float side_panel_width(float content_width) { return content_width < 700.0f ? 160.0f : 196.0f; }

// With 1000 points and a side panel of 196, 804 remain and the dialog gets 380. With 750, 554
// remain and it gets 530. With 460 and a side panel of 160, 300 remain, and the minimum of 280
// wins over 276.
float dialog_panel_width(float content_width, float side_width) {
  const float remaining = content_width - side_width;
  return remaining >= 640.0f ? 380.0f : std::max(remaining - 24.0f, 280.0f);
}

// An unknown system theme counts as light.
bool uses_dark_colours(Theme theme, std::optional<bool> system_dark) noexcept {
  return theme == Theme::Dark || (theme == Theme::System && system_dark.value_or(false));
}

void update_frame(App& app, FrameContext& frame) {
  apply_scale_shortcuts(app);
  apply_zoom(app);
  FrameState& state = frame.state();
  set_caret_blinking(state.window_focused);
  run_timers_and_events(app, frame);
  apply_theme(uses_dark_colours(app.theme, state.system_theme.uses_dark()), state.look);
  draw_panels(app);
  draw_approval_window(app);
  wipe_released_text_state();
}

void update_unseen_frame(App& app, FrameContext& frame) {
  run_timers_and_events(app, frame);
  wipe_released_text_state();
}

}  // namespace zuna::desktop
