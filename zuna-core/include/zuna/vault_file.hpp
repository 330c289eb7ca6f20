#pragma once
// The vault file: two encrypted sections and the key shares, as pretty JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/keys.hpp"

namespace zuna {

struct Domain {
  KdfParams kdf;
  std::vector<std::uint8_t> nonce;
  std::vector<std::uint8_t> aad;
  std::vector<std::uint8_t> ciphertext;  // followed by the 16-byte tag
  friend bool operator==(const Domain&, const Domain&) = default;
};

struct VaultFileV2 {
  std::uint32_t format = kFormatVersion;
  std::uint64_t revision = 0;
  Domain metadata;
  std::optional<Domain> secrets;
  std::vector<KeyShare> meta_shares;
  std::vector<KeyShare> shares;
  friend bool operator==(const VaultFileV2&, const VaultFileV2&) = default;
};

// Two-space pretty JSON, one number of a byte string per line, no line
// break after the closing brace.
std::string serialize_vault_file(const VaultFileV2& file);

// Reads the text strictly; counts, sizes and the format number are left to
// validation. The error is the JSON reader's description.
std::expected<VaultFileV2, std::string> deserialize_vault_file(std::string_view text);

}  // namespace zuna
