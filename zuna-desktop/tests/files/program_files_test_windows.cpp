#include <gtest/gtest.h>

#include "files/program_files.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

// The system finds a file by its name in any letter case.
TEST(ProgramFiles, AreKnownInAnyLetterCase) {
  testing::TempFolder home;
  const std::filesystem::path data = home / ".zarvel";
  std::filesystem::create_directories(data);
  EXPECT_TRUE(is_program_file(data / "ZUNA.JSON", data / "zuna.json", data));
  EXPECT_TRUE(is_program_file(data / "Zuna.Json.Bak", data / "zuna.json", data));
  EXPECT_TRUE(is_program_file(home / ".ZARVEL" / "Audit.JSONL", data / "zuna.json", data));
  EXPECT_FALSE(is_program_file(data / "zuna2.json", data / "zuna.json", data));
}

}  // namespace
}  // namespace zuna::desktop
