/*
 * Pins the exact Turkish texts for vault errors, elapsed times and registry failures, and the
 * shape of the start-up command. Most of the functions turn plain values into a string, so the
 * tests are tables of input and expected text, and a change of wording has to be made here as
 * well. The start-up command depends on the running program, so only the parts around its path are
 * fixed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/user_texts.hpp"
#include "files/vault_file_store.hpp"

namespace zuna::desktop {
namespace {

TEST(UserTexts, EveryErrorKindHasItsText) {
  // Only the forbidden rows name a role: locked is given Admin and does not mention it, and
  // forbidden without a role says the role is unknown. Kinds that carry a message put a prefix
  // before it, except invalid_format, whose message is the whole text.
  const struct {
    VaultError error;
    std::optional<Role> role;
    std::string text;
  } cases[] = {
      {VaultError::crypto("AES-GCM şifreleme başarısız"), std::nullopt, "Şifreleme hatası: AES-GCM şifreleme başarısız"},
      {VaultError::invalid_format(std::string(kOldFormatText)), std::nullopt, std::string(kOldFormatText)},
      {VaultError::tampered(), std::nullopt, "Zuna değiştirilmiş veya bozuk — işlem reddedildi."},
      {VaultError::wrong_password(), std::nullopt, "Parola hatalı."},
      {VaultError::locked(), Role::Admin, "Zuna kilitli."},
      {VaultError::limit_exceeded("entries", 1000, 1001), std::nullopt,
       "Sınır aşıldı (entries): izin verilen 1000, girilen 1001."},
      {VaultError::storage("taşınama: x (os error 5)"), std::nullopt, "Depolama hatası: taşınama: x (os error 5)"},
      {VaultError::already_exists(), std::nullopt, "Kayıt zaten mevcut."},
      {VaultError::not_found(), std::nullopt, "Kayıt bulunamadı."},
      {VaultError::conflict("revision taşması"), std::nullopt, "Çakışma: revision taşması"},
      {VaultError::forbidden(), std::nullopt, "Bu işlem için yetkin yok (rol: bilinmiyor)."},
      {VaultError::forbidden(), Role::Viewer, "Bu işlem için yetkin yok (rol: asistan — şifreler gösterilmez)."},
      {VaultError::forbidden(), Role::Editor, "Bu işlem için yetkin yok (rol: yetkili)."},
      {VaultError::forbidden(), Role::Admin, "Bu işlem için yetkin yok (rol: yönetici)."},
      {VaultError::operator_not_found(), std::nullopt, "Bu adda bir operatör yok."},
  };
  for (const auto& c : cases) EXPECT_EQ(vault_error_text(c.error, c.role), c.text);
}

TEST(UserTexts, TimeAgoAtEveryBoundary) {
  constexpr std::int64_t now = 1700000000;
  // The unit changes at exactly 60, 3600 and 86400 seconds, and counts are rounded down: 3599 / 60
  // gives 59 minutes and 86399 / 3600 gives 23 hours. A moment in the future, here -3600, reads as
  // 0 seconds.
  const struct {
    std::int64_t elapsed;
    std::string text;
  } cases[] = {
      {0, "0 sn önce"},       {59, "59 sn önce"},    {60, "1 dk önce"},     {3599, "59 dk önce"},
      {3600, "1 sa önce"},    {86399, "23 sa önce"}, {86400, "1 gün önce"}, {-3600, "0 sn önce"},
      {864000, "10 gün önce"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_time_ago(now - c.elapsed, now), c.text) << c.elapsed;
  // A moment so far back that the difference overflows is long ago.
  EXPECT_EQ(format_time_ago(std::numeric_limits<std::int64_t>::min(), now), "106751991167300 gün önce");
  // The difference is hugely negative but still fits in 64 bits, so it is treated like any other
  // future moment.
  EXPECT_EQ(format_time_ago(std::numeric_limits<std::int64_t>::max(), now), "0 sn önce");
}

TEST(UserTexts, RegistryErrors) {
  EXPECT_EQ(registry_error_text("RegGetValueW", 2), "RegGetValueW: kayıt defteri anahtarı veya değeri bulunamadı");
  EXPECT_EQ(registry_error_text("RegSetKeyValueW", 5),
            "RegSetKeyValueW: erişim reddedildi — yönetici yetkisi gerekebilir");
  EXPECT_EQ(registry_error_text("RegDeleteKeyValueW", 87), "RegDeleteKeyValueW: geçersiz parametre (kod 87)");
  // A code without a text of its own is printed as eight hexadecimal digits: 1314 is 0x522.
  EXPECT_EQ(registry_error_text("RegSetKeyValueW", 1314), "RegSetKeyValueW başarısız — sistem kodu 0x00000522");
  // The top bit is set, so the code has to be handled as unsigned to print like this.
  EXPECT_EQ(registry_error_text("RegGetValueW", 0xC0000005u), "RegGetValueW başarısız — sistem kodu 0xC0000005");
}

TEST(UserTexts, AutostartCommandQuotesTheProgramPath) {
  auto command = autostart_command();
  ASSERT_TRUE(command) << command.error();
  ASSERT_TRUE(command->starts_with("\"")) << *command;
  // The closing quote comes before the switch, so a path with spaces stays one argument and
  // --tepsi remains a separate one.
  ASSERT_TRUE(command->ends_with("\" --tepsi")) << *command;
  // The path is that of the running program, which here is the test executable.
  EXPECT_NE(command->find("zuna_desktop_app_tests"), std::string::npos) << *command;
  EXPECT_EQ(kUnshowableName, "?");
}

}  // namespace
}  // namespace zuna::desktop
