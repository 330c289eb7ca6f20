// Whole-file reads straight into the returned string: the bytes come back
// exactly, whatever the file said its size was, and never more than asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/bounded_read.hpp"

namespace zuna::desktop {
namespace {

std::string bytes_of(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 23);
  return text;
}

TEST(BoundedRead, GivesTheBytesWhateverTheSizeHintAndStopsAtTheLimit) {
  const struct {
    std::size_t file, most, hint, chunk;
  } cases[] = {
      {0, 100, 0, 7},
      {4095, 1 << 20, 4095, 4096},
      {4096, 1 << 20, 4096, 1000},
      {4097, 1 << 20, 0, 333},        // grew past the first buffer
      {100000, 1 << 20, 10, 65536},   // the file grew after its size was read
      {100000, 50001, 100000, 65536}, // the limit cuts it
      {5000, 5001, 5000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " bytes, at most " << c.most << ", hint " << c.hint);
    const std::string file = bytes_of(c.file);
    std::size_t position = 0;
    bool beyond_limit = false;
    auto read = read_at_most_into_string(c.most, c.hint, [&](char* into, std::size_t wanted) -> IoResult<std::size_t> {
      beyond_limit |= position + wanted > c.most;
      const std::size_t n = std::min({wanted, c.chunk, file.size() - position});
      file.copy(into, n, position);
      position += n;
      return n;
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, file.substr(0, std::min(c.file, c.most)));
    EXPECT_FALSE(beyond_limit);
  }
}

TEST(BoundedRead, AFailedReadGivesItsError) {
  int calls = 0;
  auto read = read_at_most_into_string(1000, 10, [&](char*, std::size_t) -> IoResult<std::size_t> {
    if (++calls == 2) return std::unexpected(IoError{IoErrorKind::Other, 5, "okuma hatası"});
    return std::size_t{3};
  });
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().code, 5);
}

}  // namespace
}  // namespace zuna::desktop
