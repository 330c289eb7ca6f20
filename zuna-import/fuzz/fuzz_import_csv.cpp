// Feeds arbitrary bytes to the delimited-text reader.
#include <cstddef>
#include <cstdint>

#include "fuzz_import_common.hpp"
#include "zuna/import/csv_reader.hpp"
#include "zuna/import/import_kind.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  (void)zuna::detect_import_kind(input);
  // The last byte picks the limits and still stays part of the input; empty input picks zero.
  const zuna::ImportLimits limits = zuna::fuzzing::limits_for(size > 0 ? data[size - 1] : 0);
  const auto result = zuna::import_csv(input, limits);
  // A refused input is a normal result; just successful outcomes are checked.
  if (result) zuna::fuzzing::check_outcome(*result, limits);
  return 0;
}
