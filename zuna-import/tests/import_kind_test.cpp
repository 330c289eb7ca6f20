#include <gtest/gtest.h>

#include "import_test_support.hpp"
#include "zuna/import/import_kind.hpp"

namespace zuna {
namespace {

TEST(ImportKind, IsDecidedByContentAlone) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view bytes;
    ImportKind kind;
  };
  const Case cases[] = {
      {"PK\x03\x04"sv, ImportKind::Xlsx},
      {"PK"sv, ImportKind::Xlsx},  // not an archive, but refused as a workbook
      {"P"sv, ImportKind::Csv},
      {""sv, ImportKind::Csv},
      {"ad;vkn\nAli;123\n"sv, ImportKind::Csv},
      {"a\0b"sv, ImportKind::Csv},              // valid UTF-8 with a zero byte
      {"Ali\xFD\0"sv, ImportKind::Unsupported},  // invalid UTF-8 with a zero byte
      {"\xFE\xFF\0a"sv, ImportKind::Unsupported},
      {"M\xFC\x6B\x65llef"sv, ImportKind::Csv},  // Windows-1254 text
      {"\xEF\xBB\xBFPK"sv, ImportKind::Csv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detect_import_kind(test::as_bytes(c.bytes)), c.kind) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace zuna
