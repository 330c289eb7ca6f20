#pragma once
// DejaVu Sans, compiled into the program from Debian's fonts-dejavu-core, so
// that every glyph the texts use exists on any machine.

#include <span>

namespace zuna::desktop {

std::span<const unsigned char> embedded_fallback_font() noexcept;

}  // namespace zuna::desktop
