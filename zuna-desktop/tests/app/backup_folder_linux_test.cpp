#include <gtest/gtest.h>

#include "app/backup_actions.hpp"
#include "support/app_fixture.hpp"

namespace zuna::desktop {
namespace {

using BackupFolder = testing::SignedIn;

// A folder name that is not UTF-8 could only be kept with U+FFFD in its
// place, and the copies would go elsewhere.
TEST_F(BackupFolder, ANameThatIsNoUnicodeTextIsRefused) {
  const std::filesystem::path folder = home / std::string("yedek-\xff\xfe");
  std::filesystem::create_directories(folder);
  const Marker before = app.marker;
  dialog.answer = folder;
  choose_backup_folder_action(app);
  EXPECT_EQ(app.error_text, "Bu klasörün adı Unicode metin olarak yazılamıyor — başka bir klasör seçin.");
  EXPECT_EQ(app.marker, before);
  EXPECT_FALSE(std::filesystem::exists(data / "yedek.json"));
}

}  // namespace
}  // namespace zuna::desktop
