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
  // Like fill, for callers that can go on without the bytes: a source that
  // can fail says so here instead of ending the process.
  virtual bool try_fill(std::span<std::uint8_t> out) {
    fill(out);
    return true;
  }
};

void random_bytes(std::span<std::uint8_t> out);

// Like random_bytes, but a failing generator gives false, with `out` zeroed,
// where random_bytes ends the process.
bool try_random_bytes(std::span<std::uint8_t> out) noexcept;

// Installs `source` for the calling thread (nullptr restores the system's
// generator) and gives back the previous one.
RandomSource* set_thread_random_source(RandomSource* source) noexcept;

}  // namespace zuna
