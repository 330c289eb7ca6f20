/*
 * Converts the caption and text to wide strings and shows them with MessageBoxW, which blocks
 * until the box is dismissed. The two public functions differ only in the icon flag.
 */
#include <windows.h>

#include "platform/message_box.hpp"
#include "platform/wide_text.hpp"

namespace zuna::desktop {
namespace {

void show_message(std::string_view caption, std::string_view text, UINT icon) {
  // Held in named strings so that the pointers stay valid while the box is open.
  const std::wstring wide_caption = to_wide(caption);
  const std::wstring wide_text = to_wide(text);
  ::MessageBoxW(nullptr, wide_text.c_str(), wide_caption.c_str(), icon | MB_OK);
}

}  // namespace

void show_information(std::string_view caption, std::string_view text) {
  show_message(caption, text, MB_ICONINFORMATION);
}

void show_error(std::string_view caption, std::string_view text) { show_message(caption, text, MB_ICONERROR); }

}  // namespace zuna::desktop
