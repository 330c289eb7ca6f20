/*
 * Derives a fixed-length instance name from the data folder's path, so that starts on the same
 * path bytes get the same name.
 */
#include "shell/instance_name.hpp"

#include <cstdio>

#include "files/path_text.hpp"

namespace zuna::desktop {

std::uint64_t fnv1a_64(std::string_view bytes) noexcept {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // Plain char may be signed; without the cast a byte above 0x7F would be sign-extended and flip
    // the upper bits too.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string instance_name_for_bytes(std::string_view folder_bytes) {
  // Sixteen hexadecimal digits, zero-padded, and the terminating null.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(fnv1a_64(folder_bytes)));
  return std::string(kInstanceNamePrefix) + "-" + digits;
}

std::string instance_name(const std::filesystem::path& data_folder) {
  return instance_name_for_bytes(path_identity_bytes(data_folder));
}

}  // namespace zuna::desktop
