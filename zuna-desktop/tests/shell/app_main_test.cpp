// A data folder that another user could reach into ends the start with a
// message, before anything is read from it or put into it.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/app_main.hpp"
#include "support/scoped_variable.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

TEST(AppMain, RefusesADataFolderOthersMayWriteIn) {
  testing::TempFolder home;
  const std::filesystem::path folder = home / ".zarvel";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  testing::ScopedVariable appdata("APPDATA", nullptr), home_variable("HOME", home.path().c_str());
  // No display: the message goes to standard error, and no window could
  // open even if the start went on.
  testing::ScopedVariable display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      runtime("XDG_RUNTIME_DIR", nullptr);

  char program[] = "zarvel";
  char* argv[] = {program, nullptr};
  ::testing::internal::CaptureStderr();
  const int status = app_main(1, argv);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(shown, "Veri klasörüne başkaları da yazabiliyor: " + folder.string() +
                       " — Zarvel bu klasörü kullanmadan kapanıyor. Klasörün izinlerini yalnız size açın.\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace zuna::desktop

#endif
