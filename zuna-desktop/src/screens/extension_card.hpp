#pragma once
// The body of the settings page's last card, "Chrome eklentisi (GİB
// doldurucu)", for a "yönetici": the connection badge, the five steps of
// loading the extension with the buttons that do what the program can, and
// the warning about Chrome's notice.

namespace zuna::desktop {

struct App;

inline constexpr const char* kExtensionCardHeading = "Chrome eklentisi (GİB doldurucu)";

// Draws under the card's heading; each button acts in the frame it is
// clicked in.
void draw_extension_card(App& app);

}  // namespace zuna::desktop
