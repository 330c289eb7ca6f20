/*
 * Checks that is_program_file goes by where a path leads, not by how it is written: detours
 * through "." and ".." still match, while the same file name in another folder does not. The
 * vault's .bak and .tmp neighbours count as the program's own; audit.jsonl.bak does not.
 */
#include "files/program_files.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

TEST(ProgramFiles, AreKnownHoweverThePathIsSpelled) {
  testing::TempFolder home;
  const std::filesystem::path data = home / ".zarvel";
  // The alt folder really exists, so the path through alt/.. can be followed on the disk.
  std::filesystem::create_directories(data / "alt");
  testing::write_bytes(data / "zuna.json", "kasa");
  const std::filesystem::path vault = data / "zuna.json";
  const struct {
    std::filesystem::path target;
    bool own;
  } cases[] = {
      {data / "zuna.json", true},
      {data / "zuna.json.bak", true},  // need not exist
      {data / "zuna.json.tmp", true},
      {data / "audit.jsonl", true},
      {data / "bridge.json", true},
      {data / "alt" / ".." / "zuna.json", true},
      {data / "." / "bridge.json", true},
      {data / "yedek.json", false},
      {data / "audit.jsonl.bak", false},
      {data / "alt" / "zuna.json", false},
      {home / "zuna.json", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_program_file(c.target, vault, data), c.own) << c.target;
  }
}

}  // namespace
}  // namespace zuna::desktop
