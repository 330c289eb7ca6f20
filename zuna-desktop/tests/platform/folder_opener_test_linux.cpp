// The file manager is started by its argument vector: a stand-in
// `xdg-open` on PATH writes down the arguments it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/folder_opener.hpp"
#include "support/scoped_variable.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::ScopedVariable;
using testing::TempFolder;

struct XdgFolderOpener : ::testing::Test {
  TempFolder bin;
  std::filesystem::path record = bin / "arguments";
  void SetUp() override {
    const std::filesystem::path program = bin / "xdg-open";
    testing::write_bytes(program, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.tmp\"\n"
                                  "/bin/mv \"$0.tmp\" \"" + record.string() + "\"\n");
    ::chmod(program.c_str(), 0700);
  }
  // What the stand-in wrote, once it has run.
  std::optional<std::string> recorded() {
    for (int i = 0; i < 100; ++i) {
      if (auto text = read_bytes(record)) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }
};

TEST_F(XdgFolderOpener, PassesTheFolderAsOneAbsoluteArgument) {
  ScopedVariable path("PATH", bin.path().c_str());
  const std::filesystem::path folder = bin / "Veri Klasörü; $(echo yanlış) 'tırnak'" / "extension";
  ASSERT_TRUE(system_folder_opener().open_folder(folder));
  EXPECT_EQ(recorded(), "[" + folder.string() + "]");

  // A relative name starting with '-' is never read as an option.
  std::filesystem::remove(record);
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(bin.path());
  const auto opened = system_folder_opener().open_folder("-klasör");
  std::filesystem::current_path(working);
  ASSERT_TRUE(opened);
  EXPECT_EQ(recorded(), "[" + (bin / "-klasör").string() + "]");
}

TEST_F(XdgFolderOpener, WithoutTheProgramTheSystemsErrorComesBack) {
  TempFolder empty;
  ScopedVariable path("PATH", empty.path().c_str());
  const auto opened = system_folder_opener().open_folder(bin / "extension");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().text, "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace zuna::desktop
