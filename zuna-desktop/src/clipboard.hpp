#pragma once
// The system clipboard, as the shell writes it.

#include <string_view>

namespace zuna::desktop {

inline constexpr std::string_view kClipboardClearedText = "Zarvel — pano temizlendi";

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // A failure is not reported: nothing the shell does depends on it.
  virtual void set_text(std::string_view text) = 0;
};

}  // namespace zuna::desktop
