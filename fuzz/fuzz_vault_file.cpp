// Reads any bytes as a vault file and validates what reads; a file that
// reads must write back to text that reads as the same file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zuna/records.hpp"
#include "zuna/seal.hpp"
#include "zuna/vault_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The same bytes as a decrypted section: the readers must fail cleanly.
  (void)zuna::read_vault_meta(text);
  (void)zuna::read_secrets_payload(text);

  auto file = zuna::deserialize_vault_file(text);
  if (!file) return 0;
  (void)zuna::validate_vault_file(*file);
  const std::string written = zuna::serialize_vault_file(*file);
  auto again = zuna::deserialize_vault_file(written);
  if (!again || !(*again == *file)) std::abort();
  if (zuna::serialize_vault_file(*again) != written) std::abort();
  return 0;
}
