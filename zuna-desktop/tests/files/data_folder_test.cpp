/*
 * Checks how the data folder is chosen and how paths become text or get a new extension.
 * data_folder_under takes its candidates as arguments, so the order of preference is tested
 * without touching the environment. data_folder reads APPDATA and HOME itself, so those tests
 * change the variables through ScopedVariable, which puts the old values back at the end of each
 * block.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/data_folder.hpp"
#include "files/path_text.hpp"
#include "support/test_support.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zuna::desktop {
namespace {

using std::filesystem::path;

TEST(DataFolder, PrefersAppdataThenHomeThenTheTemporaryFolder) {
  EXPECT_EQ(data_folder_under(path("/a"), path("/h"), path("/t")), path("/a") / ".zarvel");
  // Present but empty still wins, and gives a relative folder.
  EXPECT_EQ(data_folder_under(path(""), path("/h"), path("/t")), path(".zarvel"));
  EXPECT_EQ(data_folder_under(std::nullopt, path("/h"), path("/t")), path("/h") / ".zarvel");
  EXPECT_EQ(data_folder_under(std::nullopt, path(""), path("/t")), path(".zarvel"));
  EXPECT_EQ(data_folder_under(std::nullopt, std::nullopt, path("/t")), path("/t") / ".zarvel");
}

// Sets or removes a variable for the test's length.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied into a string, because setting the variable may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  // A variable that was not set before is removed again rather than left empty, since an empty one
  // still wins the choice.
  ~ScopedVariable() { set(old_ ? old_->c_str() : nullptr); }

 private:
  void set(const char* value) {
#ifdef _WIN32
    ::SetEnvironmentVariableA(name_, value);
#else
    if (value) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, ReadsTheEnvironmentAtEveryCall) {
  {
    ScopedVariable appdata("APPDATA", "");
    EXPECT_EQ(data_folder(), path(".zarvel"));
  }
  {
    ScopedVariable appdata("APPDATA", nullptr);
    ScopedVariable home("HOME", "/home/ayse");
    EXPECT_EQ(data_folder(), path("/home/ayse") / ".zarvel");
  }
}

TEST(PathText, ShowsWhatCannotBeShownAsReplacementCharacters) {
  EXPECT_EQ(file_name_display_text(path("d") / path_from_utf8("Ayşe — …")), "Ayşe — …");
#ifndef _WIN32
  EXPECT_EQ(file_name_display_text(path("/tmp/audit.jsonl.corrupt-\xff")), "audit.jsonl.corrupt-\xEF\xBF\xBD");
#else
  // A lone surrogate has no valid UTF-8 form: the display text replaces it, while the identity
  // bytes keep its value.
  const std::wstring lone = {L'x', static_cast<wchar_t>(0xD800), L'y'};
  EXPECT_EQ(file_name_display_text(path(lone)), "x\xEF\xBF\xBDy");
  EXPECT_EQ(path_identity_bytes(path(lone)), "x\xED\xA0\x80y");
#endif
}

TEST(PathText, ReplacesTheLastExtension) {
  EXPECT_EQ(with_extension(path("d") / "zuna.json", "json.bak"), path("d") / "zuna.json.bak");
  // Only the part after the last dot goes, so the new extension has to repeat jsonl.
  EXPECT_EQ(with_extension(path("d") / "audit.jsonl", "jsonl.corrupt-17"), path("d") / "audit.jsonl.corrupt-17");
  EXPECT_EQ(with_extension(path("d") / "yedek", "json.tmp"), path("d") / "yedek.json.tmp");
}

}  // namespace
}  // namespace zuna::desktop
