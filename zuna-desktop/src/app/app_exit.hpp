#pragma once
// The last steps when the window closes for good. Nothing is saved here:
// every change was saved when it was made.

namespace zuna::desktop {

struct App;

inline constexpr const char* kClosingReply = "Uygulama kapanıyor.";

// A pending copied password is replaced on the clipboard while it is still
// there, a pending fill
// request is refused, and `bridge.json` is removed while it still names
// this process.
void on_app_exit(App& app);

}  // namespace zuna::desktop
