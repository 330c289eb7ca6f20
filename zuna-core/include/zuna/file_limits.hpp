#pragma once
// The one size limit of the files the system reads.

#include <cstdint>

namespace zuna {

// The vault file, a backup or copy file, the audit log and an import input
// are read only up to this many bytes; exactly 5 MiB is accepted.
inline constexpr std::uint64_t kMaxFileBytes = 5242880;

}  // namespace zuna
