// Rules shared by the service worker, the content script and the popup.
// They touch neither the page nor Chrome, so they can be tested alone.
(function (kok) {
  "use strict";

  // A missing value counts as the empty text.
  function metin(deger) {
    return deger === undefined || deger === null ? "" : String(deger);
  }

  // The first visible password field, and the nearest usable text field
  // before it; null when the page has no visible password field.
  function alanSec(parolalar, metinler, gorunur, once) {
    const pass = Array.from(parolalar).find((alan) => gorunur(alan));
    if (pass === undefined) {
      return null;
    }
    const adaylar = Array.from(metinler).filter(
      (alan) => gorunur(alan) && !alan.disabled && !alan.readOnly && once(alan, pass),
    );
    const user = adaylar.length > 0 ? adaylar[adaylar.length - 1] : null;
    return { user, pass };
  }

  function doldurmaGecerli(msg) {
    const istek = msg || {};
    const user = metin(istek.username);
    const pass = metin(istek.password);
    if (user === "" && pass === "") {
      return { error: "Boş doldurma isteği reddedildi." };
    }
    return { user, pass };
  }

  // The relay's own failure comes first, then the program's refusal.
  function sunucuYaniti(data) {
    const yanit = data || {};
    if (metin(yanit.zuna_error) !== "") {
      return { error: metin(yanit.zuna_error) };
    }
    if (metin(yanit.error) !== "") {
      return { error: metin(yanit.error) };
    }
    return { ok: true, data: data };
  }

  const ULASILAMADI = "Zunaya ulaşılamadı — Zarvel açık mı? Açıksa kilidini açıp yeniden deneyin.";

  // Chrome's forbidden text also names the "specified native messaging
  // host", so it is tested first.
  function kopmaMesaji(hamMesaj) {
    const m = metin(hamMesaj).toLowerCase();
    if (m === "") {
      return ULASILAMADI;
    }
    if (m.includes("forbidden")) {
      return (
        "Chrome bu eklentiye köprü izni vermiyor (eklenti kimliği kayıtlıyla eşleşmiyor). " +
        "chrome://extensions sayfasında Zarvel'nı kaldırın; Zarvel > Ayarlar > " +
        "“Chrome eklentisi (GİB doldurucu)” bölümündeki “Klasörü aç” ile klasörü bulup " +
        "“Paketlenmemiş öğe yükle” ile yeniden yükleyin, sonra Chrome'u kapatıp açın."
      );
    }
    if (m.includes("not found") || m.includes("specified native messaging host")) {
      return (
        "Köprü Chrome'a tanıtılmamış. Zarvel > Ayarlar > “Chrome eklentisi (GİB doldurucu)” " +
        "bölümünde “Eklentiyi hazırla / yenile”ye basın, sonra Chrome'u kapatıp açın."
      );
    }
    if (m.includes("exited") || m.includes("terminated")) {
      return "Zuna köprüsü beklenmedik kapandı — Zarvel'nı kapatıp yeniden açın.";
    }
    return ULASILAMADI;
  }

  // Case-sensitive tests, in this order.
  function yonerge(hata) {
    const h = metin(hata);
    if (h.includes("KİLİTLİ") || h.includes("kilitli")) {
      return h + " Kilidi açıp tekrar deneyin.";
    }
    if (h.includes("Onaylanmadı")) {
      return "Onaylanmadı — zuna penceresinde 60 saniye içinde kayıt seçip onaylayın.";
    }
    if (h.includes("zaman aşımı")) {
      return "Süre doldu — yeniden deneyin ve zuna penceresinde hemen onaylayın.";
    }
    return h;
  }

  const ZarvelLib = { alanSec, doldurmaGecerli, sunucuYaniti, kopmaMesaji, yonerge };
  kok.ZarvelLib = ZarvelLib;
  if (typeof module !== "undefined" && module.exports) {
    module.exports = ZarvelLib;
  }
})(globalThis);
