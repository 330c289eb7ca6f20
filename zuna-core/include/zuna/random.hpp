#pragma once
// Where the vault core takes its random bytes: the operating system's
// generator, unless a test installs another source on its thread.

#include <cstdint>
#include <span>

namespace zuna {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void fill(std::span<std::uint8_t> out) = 0;
};

void random_bytes(std::span<std::uint8_t> out);

// Installs `source` for the calling thread (nullptr restores the system's
// generator) and gives back the previous one.
RandomSource* set_thread_random_source(RandomSource* source) noexcept;

}  // namespace zuna
