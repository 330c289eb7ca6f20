/*
 * Exercises the autostart switch on the Run key of the registry. enable stores the quoted program
 * with --tepsi, enabled_for compares the stored value with that command, and disable deletes it;
 * the helpers reach the same value directly, to see and set its exact type and bytes. The tests
 * work on the real hive of the user who runs them, and the first one leaves the value deleted.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/autostart.hpp"

namespace zuna::desktop {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The raw value as the registry holds it, or its error code.
struct RawValue {
  LSTATUS status;
  DWORD type = 0;
  std::wstring data;
};

// Asks twice: first with no buffer for the size in bytes, then for the data. RRF_NOEXPAND keeps a
// REG_EXPAND_SZ value as it was stored.
RawValue read_raw() {
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Zarvel", RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return {status, 0, {}};
  std::wstring data(size / sizeof(wchar_t), L'\0');
  status = RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Zarvel", RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size);
  // The second call sets size to the bytes it really delivered; cutting to that keeps unused
  // buffer out of the comparison.
  data.resize(size / sizeof(wchar_t));
  return {status, type, data};
}

// Sizes are in bytes, hence the factor. No NUL is added, so each caller spells out its own.
void write_raw(DWORD type, std::wstring_view data) {
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Zarvel", type, data.data(),
                            static_cast<DWORD>(data.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// One test, since every step works on the same value of the user's hive.
TEST(RegistryAutostart, SetReadBackAndDeleteTheRunValue) {
  Autostart& autostart = system_autostart();
  const std::filesystem::path program = L"C:\\Program Files\\Zarvel\\zarvel.exe";
  const std::wstring command = L"\"C:\\Program Files\\Zarvel\\zarvel.exe\" --tepsi";
  // Begins from a known state whether or not the value was there, as disabling an absent value
  // succeeds.
  ASSERT_TRUE(autostart.disable());
  EXPECT_EQ(read_raw().status, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(autostart.enabled_for(program));

  ASSERT_TRUE(autostart.enable(program));
  const RawValue written = read_raw();
  ASSERT_EQ(written.status, ERROR_SUCCESS);
  EXPECT_EQ(written.type, static_cast<DWORD>(REG_SZ));
  // The terminating NUL belongs to the stored data, so the raw length is one more than the
  // command's.
  EXPECT_EQ(written.data, command + L'\0');
  EXPECT_TRUE(autostart.enabled_for(program));

  SCOPED_TRACE("values that only look like the command");
  // `on` is the expected answer. Text after the first NUL is ignored, but a missing --tepsi, other
  // letter case or another folder turns it off, and so does another type with the same text. The
  // literal with a NUL inside needs its length of 9, or it would end at once.
  const struct {
    DWORD type;
    std::wstring data;
    bool on;
  } values[] = {
      {REG_SZ, command + L'\0', true},
      {REG_SZ, command + std::wstring(L"\0 --fazla", 9) + L'\0', true},  // up to the first NUL
      {REG_SZ, L"\"C:\\Program Files\\Zarvel\\zarvel.exe\"" + std::wstring(L"\0", 1), false},
      {REG_SZ, L"\"C:\\PROGRAM FILES\\ZARVEL\\ZARVEL.EXE\" --tepsi" + std::wstring(L"\0", 1), false},
      {REG_SZ, L"\"C:\\Zarvel\\zarvel.exe\" --tepsi" + std::wstring(L"\0", 1), false},
      {REG_EXPAND_SZ, command + L'\0', false},
      {REG_MULTI_SZ, command + L'\0' + L'\0', false},
      {REG_BINARY, command, false},
  };
  for (const auto& value : values) {
    write_raw(value.type, value.data);
    EXPECT_EQ(autostart.enabled_for(program), value.on) << value.type;
  }
  // Turning it on again puts the exact command back, as a string.
  ASSERT_TRUE(autostart.enable(program));
  EXPECT_EQ(read_raw().type, static_cast<DWORD>(REG_SZ));
  EXPECT_TRUE(autostart.enabled_for(program));

  ASSERT_TRUE(autostart.disable());
  EXPECT_EQ(read_raw().status, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(autostart.enabled_for(program));
  EXPECT_TRUE(autostart.disable());
}

TEST(RegistryAutostart, RefusesAPathWithAnUnpairedSurrogate) {
  // D800 is the first half of a surrogate pair, and the backslash after it is no second half, so
  // the path is not valid UTF-16.
  const std::filesystem::path program(std::wstring(L"C:\\Zarvel\xD800\\zarvel.exe"));
  auto enabled = system_autostart().enable(program);
  ASSERT_FALSE(enabled);
  EXPECT_EQ(enabled.error().kind, AutostartFailure::Kind::Unrepresentable);
  EXPECT_FALSE(system_autostart().enabled_for(program));
}

}  // namespace
}  // namespace zuna::desktop
