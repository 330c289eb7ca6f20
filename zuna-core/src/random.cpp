/*
 * Fills buffers with random bytes from a source set for the calling thread, or from the operating
 * system when none is set.
 */
#include "zuna/random.hpp"

#include "zuna/crypto.hpp"
#include "zuna/secret.hpp"

namespace zuna {
namespace {
thread_local RandomSource* thread_source = nullptr;
}

void random_bytes(std::span<std::uint8_t> out) {
  if (thread_source) {
    thread_source->fill(out);
  } else {
    crypto::os_random_bytes(out);
  }
}

bool try_random_bytes(std::span<std::uint8_t> out) noexcept {
  const bool filled = thread_source ? thread_source->try_fill(out) : crypto::try_os_random_bytes(out);
  // A failed fill may have written some bytes, so the whole buffer is wiped before the caller sees
  // false.
  if (!filled) secure_wipe(out.data(), out.size());
  return filled;
}

RandomSource* set_thread_random_source(RandomSource* source) noexcept {
  RandomSource* previous = thread_source;
  thread_source = source;
  return previous;
}

}  // namespace zuna
