#pragma once
// Files the store and the audit log write in the tests of files/: never
// validated, told apart by their number.

#include <string>

#include "zuna/audit.hpp"
#include "zuna/vault.hpp"

namespace zuna::desktop::testing {

inline VaultFileV2 sample_vault_file(std::uint64_t revision, std::size_t ciphertext_bytes = 4) {
  VaultFileV2 file;
  file.revision = revision;
  file.metadata.kdf = KdfParams{"PBKDF2-HMAC-SHA256", "SHA256", 600000, std::vector<std::uint8_t>(16, 7)};
  file.metadata.nonce.assign(12, 1);
  file.metadata.ciphertext.assign(ciphertext_bytes, 0);
  return file;
}

// `count` events, the last one's target the count.
inline AuditLog sample_audit_log(std::size_t count) {
  AuditLog log;
  for (std::size_t i = 1; i <= count; ++i) {
    log.append(AuditEvent{static_cast<std::int64_t>(1700000000 + i), "ayşe", "update", std::to_string(i)});
  }
  return log;
}

}  // namespace zuna::desktop::testing
