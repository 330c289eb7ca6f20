#include "app/user_texts.hpp"

#include <cstdio>
#include <limits>

#include "app/role_labels.hpp"
#include "files/path_text.hpp"
#include "platform/process.hpp"
#include "zuna/clock.hpp"

namespace zuna::desktop {

std::string vault_error_text(const VaultError& error, std::optional<Role> role) {
  switch (error.kind) {
    case ErrorKind::Crypto: return "Şifreleme hatası: " + error.text;
    case ErrorKind::InvalidFormat: return error.text;
    case ErrorKind::Tampered: return "Zuna değiştirilmiş veya bozuk — işlem reddedildi.";
    case ErrorKind::WrongPassword: return "Parola hatalı.";
    case ErrorKind::Locked: return "Zuna kilitli.";
    case ErrorKind::LimitExceeded:
      return "Sınır aşıldı (" + error.what + "): izin verilen " + std::to_string(error.limit) + ", girilen " +
             std::to_string(error.found) + ".";
    case ErrorKind::Storage: return "Depolama hatası: " + error.text;
    case ErrorKind::AlreadyExists: return "Kayıt zaten mevcut.";
    case ErrorKind::NotFound: return "Kayıt bulunamadı.";
    case ErrorKind::Conflict: return "Çakışma: " + error.text;
    // The one case that uses `role`; with nobody signed in the text names the role as
    // "bilinmiyor".
    case ErrorKind::Forbidden: return "Bu işlem için yetkin yok (rol: " + std::string(long_role_label(role)) + ").";
    case ErrorKind::OperatorNotFound: return "Bu adda bir operatör yok.";
  }
  return error.message();
}

std::string format_time_ago(std::int64_t moment, std::int64_t now) {
  // A moment so far back that the difference overflows is long ago, not now.
  std::int64_t d = 0;
  // The sign of `moment` tells which way it overflowed: with `now` at 0, the smallest 64-bit
  // moment gives the maximum, hence a huge day count.
  if (__builtin_sub_overflow(now, moment, &d)) d = moment < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  if (d <= 0) d = 0;
  // Division drops the remainder, so 59 stays in seconds, 119 gives 1 dk and 86399 gives 23 sa.
  if (d < 60) return std::to_string(d) + " sn önce";
  if (d < 3600) return std::to_string(d / 60) + " dk önce";
  if (d < 86400) return std::to_string(d / 3600) + " sa önce";
  return std::to_string(d / 86400) + " gün önce";
}

std::string format_time_ago(std::int64_t moment) {
  const std::int64_t now = now_unix_seconds();
  return format_time_ago(moment, now < 0 ? 0 : now);
}

std::string registry_error_text(std::string_view operation, std::uint32_t code) {
  const std::string op(operation);
  switch (code) {
    case 2: return op + ": kayıt defteri anahtarı veya değeri bulunamadı";
    case 5: return op + ": erişim reddedildi — yönetici yetkisi gerekebilir";
    case 87: return op + ": geçersiz parametre (kod " + std::to_string(code) + ")";
    default: {
      // Eight digits for 32 bits plus the terminator: 1223 becomes 0x000004C7.
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
      return op + " başarısız — sistem kodu 0x" + hex;
    }
  }
}

std::expected<std::string, std::string> autostart_command() {
  auto program = current_executable();
  if (!program) return std::unexpected("current_exe: " + program.error());
  return "\"" + path_display_text(*program) + "\" --tepsi";
}

}  // namespace zuna::desktop
