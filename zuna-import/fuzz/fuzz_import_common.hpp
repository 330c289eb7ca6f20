#pragma once
// What every import fuzzer checks of a successful outcome.

#include <cstdlib>

#include "zuna/import/import_model.hpp"

namespace zuna::fuzzing {

// Limits small enough for the fuzzer to reach each of them, picked by one
// byte of the input; zero keeps the limits the import action passes.
inline ImportLimits limits_for(unsigned char pick) {
  ImportLimits limits;
  if (pick % 4 == 1) {
    limits.max_rows = 4;
    limits.max_field_bytes = 8;
    limits.max_total_chars = 40;
    limits.max_unzipped_bytes = 4096;
  }
  return limits;
}

bool valid_utf8(std::string_view text);

inline void check_outcome(const ImportOutcome& outcome, const ImportLimits& limits) {
  for (const ImportRow& row : outcome.rows) {
    for (const SecretString* text : {&row.taxpayer_name, &row.vkn, &row.userid, &row.password, &row.note}) {
      // A nine-digit tax number may grow by its leading zero.
      if (text->size() > limits.max_field_bytes + 1 || !valid_utf8(text->view())) std::abort();
    }
  }
}

inline bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace zuna::fuzzing
