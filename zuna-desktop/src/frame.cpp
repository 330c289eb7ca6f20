#include "frame.hpp"

#include "app.hpp"

namespace zuna::desktop {

void update_frame(App& app, FrameContext& frame) {
  // The frame's steps join here, in their order, as they are built: scale
  // shortcuts and zoom, the repaint tick, the clipboard, idle-lock and
  // automatic-copy timers, the bridge intake and approval checks, the tray,
  // close-to-tray, start-hidden and quit, the theme, the panels and the
  // approval window. Until then the window shows its background only.
  (void)app;
  (void)frame;
}

}  // namespace zuna::desktop
