// The set-up with this system's own registration: the host's key under the
// current user's Chrome NativeMessagingHosts, read back from the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/extension_fixture.hpp"

namespace zuna::desktop {
namespace {

constexpr const wchar_t* kHostKey = L"Software\\Google\\Chrome\\NativeMessagingHosts\\tr.zarvel.kopru";

// The key's default value, or none.
std::optional<std::wstring> registered_manifest() {
  DWORD bytes = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, kHostKey, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring value(bytes / sizeof(wchar_t), L'\0');
  if (::RegGetValueW(HKEY_CURRENT_USER, kHostKey, nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return value;
}

struct WindowsRegistration : testing::ExtensionSetUp {
  void SetUp() override {
    ExtensionSetUp::SetUp();
    app.services.native_messaging_hosts = &system_native_messaging_hosts();
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
  }
  void TearDown() override { ::RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey); }
};

TEST_F(WindowsRegistration, TheHostsKeyNamesTheManifestByItsFullPath) {
  // A folder name with Turkish letters stands in the value as it is.
  app.services.data_folder = [this] { return home / L"Veri Klas\u00F6r\u00FC \u015E\u0130\u011E" / ".zarvel"; };
  prepare_extension(app);
  ASSERT_EQ(app.error_text, "");
  const std::filesystem::path manifest = home / L"Veri Klas\u00F6r\u00FC \u015E\u0130\u011E" / ".zarvel" /
                                         "tr.zarvel.kopru.json";
  EXPECT_EQ(registered_manifest(), manifest.wstring());
  EXPECT_TRUE(std::filesystem::exists(manifest));
  // Again: the same value.
  prepare_extension(app);
  EXPECT_EQ(registered_manifest(), manifest.wstring());
}

TEST_F(WindowsRegistration, WithoutTheRelayTheRegistryIsNotTouched) {
  std::filesystem::remove(relay);
  prepare_extension(app);
  EXPECT_TRUE(app.error_text.starts_with("Köprü kurulamadı: zuna-bridge.exe bulunamadı")) << app.error_text;
  EXPECT_EQ(registered_manifest(), std::nullopt);
}

}  // namespace
}  // namespace zuna::desktop
