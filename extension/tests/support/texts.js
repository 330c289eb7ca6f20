// The extension's Turkish texts that more than one test file expects.
"use strict";

module.exports = {
  UNREACHABLE: "Zunaya ulaşılamadı — Zarvel açık mı? Açıksa kilidini açıp yeniden deneyin.",
  FORBIDDEN:
    "Chrome bu eklentiye köprü izni vermiyor (eklenti kimliği kayıtlıyla eşleşmiyor). chrome://extensions sayfasında Zarvel'nı kaldırın; Zarvel > Ayarlar > “Chrome eklentisi (GİB doldurucu)” bölümündeki “Klasörü aç” ile klasörü bulup “Paketlenmemiş öğe yükle” ile yeniden yükleyin, sonra Chrome'u kapatıp açın.",
  NOT_REGISTERED:
    "Köprü Chrome'a tanıtılmamış. Zarvel > Ayarlar > “Chrome eklentisi (GİB doldurucu)” bölümünde “Eklentiyi hazırla / yenile”ye basın, sonra Chrome'u kapatıp açın.",
  RELAY_ENDED: "Zuna köprüsü beklenmedik kapandı — Zarvel'nı kapatıp yeniden açın.",
  LOCKED_SUFFIX: " Kilidi açıp tekrar deneyin.",
  REFUSED: "Onaylanmadı — zuna penceresinde 60 saniye içinde kayıt seçip onaylayın.",
  TOO_LATE: "Süre doldu — yeniden deneyin ve zuna penceresinde hemen onaylayın.",
  EMPTY_FILL: "Boş doldurma isteği reddedildi.",
  NO_FIELDS:
    "Bu sayfada giriş alanları bulunamadı — GİB giriş sayfasında mısınız? Sayfa tam yüklendikten sonra yeniden deneyin.",
};
