#include "zuna/secret.hpp"

#include <cstring>
#include <new>

namespace zuna {

void secure_wipe(void* data, std::size_t size) noexcept {
  if (data == nullptr || size == 0) return;
  std::memset(data, 0, size);
  // The barrier tells the compiler the zeroed memory may still be read, so
  // the stores are never dropped as dead, and memset keeps its full speed.
  __asm__ __volatile__("" : : "r"(data) : "memory");
}

SecretStats& secret_stats() noexcept {
  static SecretStats stats;
  return stats;
}

namespace detail {

void* secret_allocate(std::size_t size) {
  void* data = ::operator new(size);
  secret_stats().live_buffers.fetch_add(1, std::memory_order_relaxed);
  return data;
}

void secret_release(void* data, std::size_t capacity) noexcept {
  secure_wipe(data, capacity);
  secret_stats().wiped_bytes.fetch_add(capacity, std::memory_order_relaxed);
  secret_stats().live_buffers.fetch_sub(1, std::memory_order_relaxed);
  ::operator delete(data);
}

}  // namespace detail
}  // namespace zuna
