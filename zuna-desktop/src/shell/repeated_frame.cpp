/*
 * Flattens a frame's draw data into one byte string and compares it with the string kept from the
 * call before. The detector holds both buffers, and each call replaces the kept one, so frames
 * must be passed in the order they are drawn.
 */
#include "shell/repeated_frame.hpp"

#include <cstring>

namespace zuna::desktop {
namespace {

template <typename T>
void append(std::vector<std::byte>& out, const T* data, std::size_t count) {
  const auto* bytes = reinterpret_cast<const std::byte*>(data);
  out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

template <typename T>
void append(std::vector<std::byte>& out, const T& value) {
  append(out, &value, 1);
}

}  // namespace

bool RepeatedFrameDetector::same_as_last(const ImDrawData& data) {
  current_.clear();
  append(current_, data.DisplayPos);
  append(current_, data.DisplaySize);
  append(current_, data.FramebufferScale);
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    // The sizes go in before the contents, so that bytes moving from one list to the next cannot
    // give an equal string.
    append(current_, list.VtxBuffer.Size);
    append(current_, list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size));
    append(current_, list.IdxBuffer.Size);
    append(current_, list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      append(current_, cmd.ClipRect);
      append(current_, cmd.TextureId);
      append(current_, cmd.VtxOffset);
      append(current_, cmd.IdxOffset);
      append(current_, cmd.ElemCount);
      append(current_, cmd.UserCallback);
      append(current_, cmd.UserCallbackData);
    }
  }
  const bool same = current_ == last_;
  // The swap keeps both allocations: the old bytes become the buffer that the next call clears and
  // refills.
  last_.swap(current_);
  return same;
}

}  // namespace zuna::desktop
