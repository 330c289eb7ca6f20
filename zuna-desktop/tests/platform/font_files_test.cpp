/*
 * Checks that read_first_font goes through the paths in order and returns the contents of the
 * first file that exists and is not empty, or nullopt when there is none. The paths lie in a
 * temporary folder, so fonts installed on the machine play no part.
 */
#include "platform/font_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::TempFolder;
using testing::write_bytes;

TEST(FontFiles, TheFirstReadableCandidateIsTaken) {
  TempFolder folder;
  write_bytes(folder / "empty.ttf", "");
  write_bytes(folder / "tahoma.ttf", "tahoma");
  write_bytes(folder / "arial.ttf", "arial");
  FileSystem& files = system_file_system();
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> taken;
  };
  // segoeui.ttf is never written and so counts as missing; empty.ttf exists with zero bytes and is
  // passed over too.
  const std::vector<Case> cases{
      {{"segoeui.ttf", "tahoma.ttf", "arial.ttf"}, "tahoma"},
      {{"empty.ttf", "arial.ttf"}, "arial"},
      {{"segoeui.ttf", "empty.ttf"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::filesystem::path> paths;
    for (const std::string& name : c.names) paths.push_back(folder / name);
    EXPECT_EQ(read_first_font(files, paths), c.taken) << c.names.size();
  }
}

}  // namespace
}  // namespace zuna::desktop
