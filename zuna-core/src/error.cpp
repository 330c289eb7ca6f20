/*
 * Turns a VaultError into the Turkish message for its kind: some kinds have a fixed sentence,
 * others add the detail held in text, and an exceeded limit names the item, the limit and the
 * count found.
 */
#include "zuna/error.hpp"

namespace zuna {

std::string VaultError::message() const {
  switch (kind) {
    case ErrorKind::Crypto: return "şifreleme hatası: " + text;
    case ErrorKind::InvalidFormat: return "geçersiz biçim: " + text;
    case ErrorKind::Tampered: return "zuna dosyası bozulmuş veya değiştirilmiş";
    case ErrorKind::WrongPassword: return "ana şifre hatalı";
    case ErrorKind::Locked: return "zuna kilitli";
    case ErrorKind::LimitExceeded:
      return what + " sınırı aşıldı: limit " + std::to_string(limit) + ", bulunan " + std::to_string(found);
    case ErrorKind::Storage: return "depolama hatası: " + text;
    case ErrorKind::AlreadyExists: return "kayıt zaten var";
    case ErrorKind::NotFound: return "kayıt bulunamadı";
    case ErrorKind::Conflict: return "çakışma: " + text;
    case ErrorKind::Forbidden: return "bu işlem için yetkin yok";
    case ErrorKind::OperatorNotFound: return "operatör bulunamadı";
  }
  // Reached only when kind holds a value outside the cases above.
  return {};
}

}  // namespace zuna
