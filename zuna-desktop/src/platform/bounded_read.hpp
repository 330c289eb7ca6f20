#pragma once
// Reading a whole file of at most a given size straight into the string
// that is handed back. The files read may hold passwords (an import list),
// so no byte passes through a second buffer, and a buffer outgrown on the
// way is wiped before it is released.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/io_error.hpp"
#include "zuna/secret.hpp"

namespace zuna::desktop {

// `read(into, wanted)` reads at most `wanted` bytes and gives how many it
// read (0 at the end) or an error. Never asks for more than `most` bytes in
// all; `size_hint` (the size the file said it had) sets the first buffer.
template <typename ReadSome>
IoResult<std::string> read_at_most_into_string(std::uint64_t most, std::uint64_t size_hint, ReadSome&& read) {
  constexpr std::uint64_t kFirstBuffer = 4096;
  std::string out(static_cast<std::size_t>(std::min(most, std::max(size_hint + 1, kFirstBuffer))), '\0');
  std::size_t used = 0;
  const auto release = [](std::string& text) { zuna::secure_wipe(text.data(), text.capacity()); };
  while (used < most) {
    if (used == out.size()) {
      std::string larger(static_cast<std::size_t>(std::min<std::uint64_t>(most, out.size() * 2ull)), '\0');
      std::memcpy(larger.data(), out.data(), used);
      release(out);
      out = std::move(larger);
    }
    const std::size_t wanted = std::min<std::size_t>(out.size() - used, static_cast<std::size_t>(most - used));
    IoResult<std::size_t> n = read(out.data() + used, wanted);
    if (!n) {
      release(out);
      return std::unexpected(std::move(n).error());
    }
    if (*n == 0) break;
    used += *n;
  }
  out.resize(used);  // shrinking keeps the buffer
  return out;
}

}  // namespace zuna::desktop
