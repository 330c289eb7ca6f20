#pragma once
// Tells a frame that would paint exactly what the last one painted, so the
// window need not render and present it again: an idle window still runs
// its frames for the timers, but a software renderer would spend far more
// on painting the same pixels than the frame itself costs.

#include <cstddef>
#include <vector>

#include <imgui.h>

namespace zuna::desktop {

class RepeatedFrameDetector {
 public:
  // True when the draw data equals that of the last call.
  bool same_as_last(const ImDrawData& data);

 private:
  std::vector<std::byte> last_;
  std::vector<std::byte> current_;
};

}  // namespace zuna::desktop
