/*
 * Gives ImGui an allocator pair that zeroes each block before freeing it, using the size stored
 * ahead of the data.
 */
#include "ui/allocator.hpp"

#include <imgui.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "zuna/secret.hpp"

namespace zuna::desktop {
namespace {

// Keeps the block's size in front of it, in a header that keeps malloc's
// alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(std::size_t));

void* wiping_alloc(std::size_t size, void*) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

void wiping_free(void* data, void*) {
  if (data == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(data) - kHeader;
  std::size_t size = 0;
  // With a 16-byte header, a request for 100 bytes allocates 116 and returns offset 16; here 100
  // is read back and exactly those bytes are wiped.
  std::memcpy(&size, block, sizeof size);
  secure_wipe(data, size);
  std::free(block);
}

}  // namespace

void install_wiping_allocator() {
  static const bool installed = [] {
    // Both go in together: wiping_free on a block without this header would read a bogus size.
    ImGui::SetAllocatorFunctions(wiping_alloc, wiping_free);
    return true;
  }();
  (void)installed;
}

}  // namespace zuna::desktop
