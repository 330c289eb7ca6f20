#pragma once
// The system clipboard, as the shell writes it.

#include <string_view>

namespace zuna::desktop {

inline constexpr std::string_view kClipboardClearedText = "Zarvel — pano temizlendi";

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the system refused, for instance while another program
  // holds the clipboard.
  virtual bool set_text(std::string_view text) = 0;
  // A copied password: kept out of the clipboard history and its cloud
  // sync where the system has them, and never copied into a plain buffer.
  virtual bool set_password(std::string_view password) = 0;
  // True while the clipboard still holds what this program last put there,
  // not what another program (or the user there) put on it since.
  virtual bool holds_own_text() = 0;
};

}  // namespace zuna::desktop
