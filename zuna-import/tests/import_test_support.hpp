#pragma once
// Helpers shared by the import tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/error.hpp"
#include "zuna/import/import_model.hpp"

namespace zuna::test {

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file under tests/data, whole.
std::string read_data_file(std::string_view name);

// The five texts of each row, for comparing whole outcomes.
using Texts = std::vector<std::vector<std::string>>;
Texts row_texts(const ImportOutcome& outcome);

inline VaultError limit(std::string_view what, std::uint64_t limit, std::uint64_t found) {
  return VaultError::limit_exceeded(std::string(what), limit, found);
}
inline VaultError invalid(std::string_view text) { return VaultError::invalid_format(std::string(text)); }

inline constexpr std::string_view kUnreadable =
    "XLSX dosyası okunamadı (bozuk ya da desteklenmeyen biçim) — Excel'de yeniden kaydedip deneyin.";
inline constexpr std::string_view kPositional =
    "Başlık tanınmadı, sütunlar sırayla (ad, VKN, kullanıcı, şifre, not) alındı";

// Counts heap blocks that still hold `needle` when they are freed while the
// probe is alive: a secret that went through a buffer that does not wipe.
class FreedMemoryProbe {
 public:
  explicit FreedMemoryProbe(std::string_view needle);
  ~FreedMemoryProbe();
  FreedMemoryProbe(const FreedMemoryProbe&) = delete;
  FreedMemoryProbe& operator=(const FreedMemoryProbe&) = delete;
  std::size_t unwiped_blocks() const;
};

}  // namespace zuna::test

namespace zuna {
// Lets gtest print errors and rows readably.
void PrintTo(const VaultError& error, std::ostream* os);
}  // namespace zuna
