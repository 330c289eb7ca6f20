#pragma once
// Looks through an XML part, chunk by chunk, for the markers of a document
// type or entity declaration: "<!doctype" and "<!entity", ASCII letters in
// any case.

#include <cstdint>
#include <span>

namespace zuna::xlsx {

class DeclarationMarkerSearch {
 public:
  void feed(std::span<const std::uint8_t> chunk) noexcept;
  bool found() const noexcept { return found_; }

 private:
  // Bytes of a marker matched so far, across chunk boundaries.
  std::uint8_t matched_ = 0;
  const char* marker_ = nullptr;
  bool found_ = false;
};

}  // namespace zuna::xlsx
