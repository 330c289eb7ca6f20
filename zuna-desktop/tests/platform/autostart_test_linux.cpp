/*
 * Exercises the autostart switch against a real desktop entry, in a temporary folder that
 * XDG_CONFIG_HOME points to. enable writes the entry with the quoted program and --tepsi on its
 * Exec line, enabled_for tells whether the entry on disk starts just that program, and disable
 * removes it. The tests pin the exact text with its escapes, the paths that are refused, the
 * failure of an unwritable folder and the fallback to HOME.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/autostart.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::TempFolder;

struct XdgAutostart : ::testing::Test {
  TempFolder config;
  std::filesystem::path entry = config / "autostart" / "zarvel.desktop";
  Autostart& autostart = system_autostart();
  // The autostart object is fetched before this runs, when the fixture is built, so it has to look
  // the variable up at each call and not once at the start.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
};

// `exec` is the value as it stands in the file, with both layers of escapes already applied.
std::string entry_with_exec(std::string_view exec) {
  return "[Desktop Entry]\nType=Application\nName=Zarvel\nExec=" + std::string(exec) +
         "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

TEST_F(XdgAutostart, OnReadBackOffAndOffAgain) {
  const std::filesystem::path program = "/opt/zarvel bin/zarvel";
  EXPECT_FALSE(autostart.enabled_for(program));
  ASSERT_TRUE(autostart.enable(program));
  EXPECT_EQ(read_bytes(entry), entry_with_exec("\"/opt/zarvel bin/zarvel\" --tepsi"));
  EXPECT_TRUE(autostart.enabled_for(program));
  // A name that merely begins with the enabled path is another program.
  EXPECT_FALSE(autostart.enabled_for("/opt/zarvel bin/zarvel2"));
  ASSERT_TRUE(autostart.disable());
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_FALSE(autostart.enabled_for(program));
  // Removing what is not there, folder and all, is no failure.
  EXPECT_TRUE(autostart.disable());
  std::filesystem::remove(entry.parent_path());
  EXPECT_TRUE(autostart.disable());
}

// The quoted argument escapes what the Exec line reserves, then the
// file's own string escaping doubles every backslash.
TEST_F(XdgAutostart, EscapesWhatTheExecLineReserves) {
  // A quote in the path first becomes \" and then, with the backslash doubled, \\" in the file. A
  // single backslash goes through both steps and ends up as four. A percent sign is doubled
  // instead, since one alone would begin a field code.
  const struct {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/home/ayşe/Masaüstü/zarvel", R"("/home/ayşe/Masaüstü/zarvel" --tepsi)"},
      {"/a\"b/zarvel", R"("/a\\"b/zarvel" --tepsi)"},
      {"/a$HOME/`x`/zarvel", R"("/a\\$HOME/\\`x\\`/zarvel" --tepsi)"},
      {"/a\\b/zarvel", R"("/a\\\\b/zarvel" --tepsi)"},
      {"/%f/zarvel", R"("/%%f/zarvel" --tepsi)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(autostart.enable(c.path));
    EXPECT_EQ(read_bytes(entry), entry_with_exec(c.exec));
    EXPECT_TRUE(autostart.enabled_for(c.path));
  }
}

TEST_F(XdgAutostart, RefusesAPathTheLineCannotCarry) {
  // A line break would end the Exec line early, and the byte FF occurs in no UTF-8 text. The tab
  // and the empty path are refused in the same way.
  for (const char* path : {"/opt/zar\nvel", "/opt/zar\tvel", "/opt/zar\xFFvel", ""}) {
    auto enabled = autostart.enable(path);
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error().kind, AutostartFailure::Kind::Unrepresentable);
    EXPECT_FALSE(autostart.enabled_for(path));
  }
  // The refusal comes before any write, so no entry is left behind.
  EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST_F(XdgAutostart, AnEntryChangedByHandIsOffUntilWrittenAgain) {
  const std::filesystem::path program = "/opt/zarvel/zarvel";
  ASSERT_TRUE(autostart.enable(program));
  // Two changes at once: --tepsi is gone and Hidden=true is added. The test does not tell which of
  // them turns the entry off.
  testing::write_bytes(entry, entry_with_exec("\"/opt/zarvel/zarvel\"") + "Hidden=true\n");
  EXPECT_FALSE(autostart.enabled_for(program));
  ASSERT_TRUE(autostart.enable(program));
  EXPECT_TRUE(autostart.enabled_for(program));
}

TEST_F(XdgAutostart, AFolderThatCannotBeWrittenIsAFileFailure) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  std::filesystem::create_directories(entry.parent_path());
  // Without write permission on the folder no entry can be created in it; Linux reports that as
  // error 13, permission denied.
  std::filesystem::permissions(entry.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto enabled = autostart.enable("/opt/zarvel/zarvel");
  ASSERT_FALSE(enabled);
  EXPECT_EQ(enabled.error().kind, AutostartFailure::Kind::File);
  EXPECT_NE(enabled.error().text.find("(os error 13)"), std::string::npos) << enabled.error().text;
  std::filesystem::permissions(entry.parent_path(), std::filesystem::perms::owner_all);
}

TEST_F(XdgAutostart, WithoutXdgConfigHomeTheEntryGoesUnderHome) {
  ::unsetenv("XDG_CONFIG_HOME");
  TempFolder home;
  const char* old_home = std::getenv("HOME");
  // Copied before setenv replaces the variable, since the pointer from getenv may not outlive
  // that.
  const std::string saved = old_home ? old_home : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ASSERT_TRUE(autostart.enable("/opt/zarvel/zarvel"));
  // .config under the home folder is the default of the XDG base directory rules.
  EXPECT_TRUE(std::filesystem::exists(home / ".config/autostart/zarvel.desktop"));
  EXPECT_TRUE(autostart.disable());
  ::setenv("HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace zuna::desktop
