#pragma once
// Whether the operating system uses a dark theme. The setting is read again
// only after the system reported a change of it, not at every frame.

#include <memory>
#include <optional>

namespace zuna::desktop {

class SystemTheme {
 public:
  SystemTheme();
  SystemTheme(const SystemTheme&) = delete;
  SystemTheme& operator=(const SystemTheme&) = delete;
  ~SystemTheme();

  // None when the system does not say.
  std::optional<bool> uses_dark();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace zuna::desktop
