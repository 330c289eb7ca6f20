// The popup: checks the connection when it opens; a click hands the request
// for the active tab to the background worker and shows its outcome.
(function () {
  "use strict";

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

  // The background worker checks the tab, asks the program and fills the
  // tab itself, so the fill does not depend on this page staying open.
  async function girisiGetir() {
    const sekme = await aktifSekme();
    let yanit;
    try {
      yanit = await chrome.runtime.sendMessage({ type: "pick", hint: ipucu.value, tabId: sekme && sekme.id });
    } catch (_hata) {
      yanit = undefined;
    }
    if (yanit && yanit.ok && yanit.text) {
      durumGoster(yanit.text, "ok");
    } else {
      durumGoster((yanit && yanit.error) || "Bilinmeyen hata — yeniden deneyin.", "err");
    }
  }

  // The outcome of the last request stands on the action until it is
  // clicked again.
  function eylemiTemizle() {
    const sessiz = (islem) =>
      Promise.resolve()
        .then(islem)
        .catch(() => {});
    sessiz(() => chrome.action.setBadgeText({ text: "" }));
    sessiz(() => chrome.action.setTitle({ title: chrome.runtime.getManifest().action.default_title }));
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

  eylemiTemizle();
  baglantiyiDenetle();
})();
