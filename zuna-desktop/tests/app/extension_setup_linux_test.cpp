// The set-up with this system's own registration: the manifest copied into
// the user's Chromium and Chrome profiles, where they read it.
#include <gtest/gtest.h>

#include "support/extension_fixture.hpp"
#include "support/scoped_variable.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::ScopedVariable;
using testing::write_bytes;

struct LinuxRegistration : testing::ExtensionSetUp {
  void SetUp() override {
    ExtensionSetUp::SetUp();
    app.services.native_messaging_hosts = &system_native_messaging_hosts();
  }
};

TEST_F(LinuxRegistration, TheManifestLiesInBothProfilesNativeMessagingFolders) {
  struct Case {
    const char* what;
    std::optional<std::string> config_home;
    std::filesystem::path config;
  };
  // An unset or relative XDG_CONFIG_HOME falls back to .config under HOME; an absolute one is used
  // as given.
  const std::vector<Case> cases{
      {"XDG_CONFIG_HOME unset", std::nullopt, home / ".config"},
      {"XDG_CONFIG_HOME absolute", (home / "ayarlar").string(), home / "ayarlar"},
      {"XDG_CONFIG_HOME relative", "göreli", home / ".config"},
  };
  // HOME points into the test's folder, which keeps the copies out of the real user's profiles.
  ScopedVariable home_variable("HOME", home.path().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedVariable config_variable("XDG_CONFIG_HOME", c.config_home ? c.config_home->c_str() : nullptr);
    prepare_extension(app);
    ASSERT_EQ(app.error_text, "");
    const auto manifest = read_bytes(data / "tr.zarvel.kopru.json");
    // Without this, a missing manifest and a missing copy would compare equal as two empty
    // optionals.
    ASSERT_TRUE(manifest);
    for (const char* browser : {"chromium", "google-chrome"}) {
      EXPECT_EQ(read_bytes(c.config / browser / "NativeMessagingHosts" / "tr.zarvel.kopru.json"), manifest)
          << browser;
    }
    // The first and third cases share .config, so leftovers of one could pass for the other's
    // result.
    std::filesystem::remove_all(c.config);
  }
}

TEST_F(LinuxRegistration, AProfileFolderThatCannotBeWrittenStopsTheSetUp) {
  ScopedVariable home_variable("HOME", home.path().c_str());
  ScopedVariable config_variable("XDG_CONFIG_HOME", nullptr);
  // A file where the browser's folder should be.
  std::filesystem::create_directories(home / ".config");
  // NativeMessagingHosts cannot be created beneath a plain file.
  write_bytes(home / ".config" / "chromium", "dosya");
  prepare_extension(app);
  EXPECT_TRUE(app.error_text.starts_with("Köprü kurulamadı: ")) << app.error_text;
  EXPECT_EQ(audit_events("bridge-install"), 0u);
}

}  // namespace
}  // namespace zuna::desktop
