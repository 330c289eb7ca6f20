// The popup: checks the connection when it opens; a click asks the program
// for a login and hands it to the portal tab's content script.
(function () {
  "use strict";

  const PORTAL_ORIGIN = "@ZARVEL_PORTAL_ORIGIN@";
  const PORTAL_HOST = "@ZARVEL_PORTAL_HOST@";

  const rozet = document.getElementById("baglanti");
  const durum = document.getElementById("durum");
  const ipucu = document.getElementById("ipucu");
  const getir = document.getElementById("getir");

  function rozetGoster(metin, gorunum) {
    rozet.textContent = metin;
    rozet.className = gorunum;
  }

  function durumGoster(metin, gorunum) {
    durum.textContent = metin;
    durum.className = gorunum;
    durum.hidden = false;
  }

  async function baglantiyiDenetle() {
    let yanit;
    try {
      yanit = await chrome.runtime.sendMessage({ type: "ping" });
    } catch (_hata) {
      rozetGoster("zunaya ulaşılamıyor", "err");
      return;
    }
    if (yanit && yanit.ok && yanit.data && yanit.data.app === "zarvel") {
      rozetGoster("zuna bağlı", "ok");
      return;
    }
    rozetGoster("zunaya ulaşılamıyor", "err");
    durumGoster((yanit && yanit.error) || "Zunaya ulaşılamadı — Zarvel açık mı?", "err");
  }

  async function aktifSekme() {
    try {
      const [sekme] = await chrome.tabs.query({ active: true, currentWindow: true });
      return sekme;
    } catch (_hata) {
      return undefined;
    }
  }

  async function girisiGetir() {
    let yanit;
    try {
      yanit = await chrome.runtime.sendMessage({ type: "pick", hint: ipucu.value });
    } catch (_hata) {
      yanit = undefined;
    }
    if (!yanit) {
      durumGoster("Bilinmeyen hata — yeniden deneyin.", "err");
      return;
    }
    const veri = yanit.data;
    if (yanit.error || !veri || (!veri.password && !veri.username)) {
      durumGoster(yanit.error || "Zuna yanıtı eksik — doldurma yapılmadı.", "err");
      return;
    }

    // Only after the program has answered: a popup opened elsewhere may still ask.
    const sekme = await aktifSekme();
    if (!sekme || !sekme.url || !sekme.url.startsWith(PORTAL_ORIGIN + "/")) {
      durumGoster("GİB sekmesi gerekli — " + PORTAL_HOST + " giriş sayfasını açıp yeniden deneyin.", "err");
      return;
    }

    let cevap;
    try {
      cevap = await chrome.tabs.sendMessage(sekme.id, {
        type: "fill",
        username: veri.username,
        password: veri.password,
      });
    } catch (_hata) {
      durumGoster("GİB sekmesiyle konuşulamadı — sayfayı yenileyip yeniden deneyin.", "err");
      return;
    }
    if (cevap && cevap.ok) {
      durumGoster("Form dolduruldu — gönder tuşuna SİZ basın.", "ok");
    } else {
      durumGoster((cevap && cevap.error) || "Form doldurulamadı.", "err");
    }
  }

  getir.addEventListener("click", async function () {
    getir.disabled = true;
    durumGoster("Zuna penceresinde kaydı seçip onaylayın (60 saniye)…", "bekle");
    try {
      await girisiGetir();
    } finally {
      getir.disabled = false;
    }
  });

  baglantiyiDenetle();
})();
