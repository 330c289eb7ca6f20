#pragma once
// Derivations run on a helper thread are counted for the thread that asked
// for them.

#include <cstdint>

namespace zuna::detail {

void add_derivations_on_this_thread(std::uint64_t count) noexcept;

}  // namespace zuna::detail
