/*
 * Searches a byte stream for two declaration markers without buffering it. The match position is
 * kept in the object, so a marker cut by a chunk boundary is still found, provided the chunks of
 * one part arrive in order. Once a marker is found, further chunks are ignored.
 */
#include "declaration_marker.hpp"

#include <cstring>

namespace zuna::xlsx {
namespace {

constexpr const char* kDocType = "<!doctype";
constexpr const char* kEntity = "<!entity";

char lower_ascii(std::uint8_t b) noexcept {
  return static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
}

}  // namespace

void DeclarationMarkerSearch::feed(std::span<const std::uint8_t> chunk) noexcept {
  std::size_t i = 0;
  const std::size_t n = chunk.size();
  while (i < n && !found_) {
    if (matched_ == 0) {
      const void* lt = std::memchr(chunk.data() + i, '<', n - i);
      if (lt == nullptr) return;
      i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(lt) - chunk.data()) + 1;
      matched_ = 1;
      continue;
    }
    const char c = lower_ascii(chunk[i]);
    if (matched_ == 1) {
      if (c != '!') {
        matched_ = 0;  // look at this byte again: it may be a "<"
        continue;
      }
    } else if (matched_ == 2) {
      // Both markers share "<!", so the third byte decides which one to follow.
      marker_ = c == 'd' ? kDocType : c == 'e' ? kEntity : nullptr;
      if (marker_ == nullptr) {
        matched_ = 0;
        continue;
      }
    } else if (c != marker_[matched_]) {
      matched_ = 0;
      continue;
    }
    ++matched_;
    ++i;
    // marker_ may be left from an earlier attempt, but matched_ is then 2 here, well inside either
    // string, so it cannot give a false hit.
    if (marker_ != nullptr && marker_[matched_] == '\0') found_ = true;
  }
}

}  // namespace zuna::xlsx
