#include "platform/system_theme.hpp"

namespace zuna::desktop {

struct SystemTheme::Watch {};

SystemTheme::SystemTheme() = default;
SystemTheme::~SystemTheme() = default;

// Linux desktops have no one place that says; the light look is used.
std::optional<bool> SystemTheme::uses_dark() { return std::nullopt; }

}  // namespace zuna::desktop
