// Service worker: each request opens its own native-messaging port to the
// relay and closes it with the first answer; nothing is kept in between.
// A pick is carried through to the fill here, not in the popup, which
// Chrome closes as soon as the program's window takes the focus.
importScripts("lib.js");

const PORTAL_ORIGIN = "@ZARVEL_PORTAL_ORIGIN@";
const PORTAL_HOST = "@ZARVEL_PORTAL_HOST@";
const KOPRU_ADI = "tr.zarvel.kopru";
// Above the program's 60 s approval window, below the bridge's 90 s wait.
const BEKLEME_MS = { ping: 8000, pick: 75000 };
const SURE_DOLDU = {
  ping: "Zuna yanıt vermedi — Zarvel açık mı?",
  pick: "Süre doldu — yeniden deneyin ve zuna penceresinde hemen onaylayın.",
};
const IPUCU_SINIRI = 120;

const SEKME_GEREKLI = "GİB sekmesi gerekli — " + PORTAL_HOST + " giriş sayfasını açıp yeniden deneyin.";
const YANIT_EKSIK = "Zuna yanıtı eksik — doldurma yapılmadı.";
const DOLDURULDU = "Form dolduruldu — gönder tuşuna SİZ basın.";
const DOLDURULAMADI = "Form doldurulamadı.";
const SEKMEYLE_KONUSULAMADI = "GİB sekmesiyle konuşulamadı — sayfayı yenileyip yeniden deneyin.";
// The popup's success and error colours.
const ROZET = { ok: { text: "✓", color: "#166534" }, err: { text: "!", color: "#B91C1C" } };

// The first 120 UTF-16 code units, one fewer when the cut would split a
// surrogate pair.
function ipucuKes(ipucu) {
  const h = ipucu === undefined || ipucu === null ? "" : String(ipucu);
  if (h.length <= IPUCU_SINIRI) {
    return h;
  }
  const son = h.charCodeAt(IPUCU_SINIRI - 1);
  const sonraki = h.charCodeAt(IPUCU_SINIRI);
  const ciftiBoler = son >= 0xd800 && son <= 0xdbff && sonraki >= 0xdc00 && sonraki <= 0xdfff;
  return h.slice(0, ciftiBoler ? IPUCU_SINIRI - 1 : IPUCU_SINIRI);
}

// Asks the program over a port of its own; `yanitla` is called exactly
// once. Gives back whether the answer comes later.
function programaSor(istek, yanitla) {
  let port;
  try {
    port = chrome.runtime.connectNative(KOPRU_ADI);
  } catch (_hata) {
    yanitla({ error: ZarvelLib.kopmaMesaji("Specified native messaging host not found.") });
    return false;
  }

  // Only the first of time-out, reply, disconnect and failed post answers.
  let zamanlayici = null;
  let yanitlandi = false;
  function bitir(yanit) {
    if (yanitlandi) {
      return;
    }
    yanitlandi = true;
    clearTimeout(zamanlayici);
    port.disconnect();
    yanitla(yanit);
  }

  zamanlayici = setTimeout(() => bitir({ error: SURE_DOLDU[istek.type] }), BEKLEME_MS[istek.type]);
  port.onMessage.addListener((gelen) => {
    const r = ZarvelLib.sunucuYaniti(gelen);
    bitir(r.error ? { error: ZarvelLib.yonerge(r.error) } : r);
  });
  port.onDisconnect.addListener(() => {
    const hata = chrome.runtime.lastError;
    bitir({ error: ZarvelLib.kopmaMesaji(hata && hata.message) });
  });
  try {
    port.postMessage(istek.type === "ping" ? { type: "ping" } : { type: "pick", hint: ipucuKes(istek.hint) });
  } catch (_hata) {
    bitir({ error: "Zunaya istek gönderilemedi — Zarvel'nı yeniden açın." });
  }
  return true;
}

// The tab while it shows a page of the portal; otherwise null.
async function portalSekmesi(tabId) {
  if (!Number.isInteger(tabId)) {
    return null;
  }
  let sekme;
  try {
    sekme = await chrome.tabs.get(tabId);
  } catch (_hata) {
    return null;
  }
  return sekme && typeof sekme.url === "string" && sekme.url.startsWith(PORTAL_ORIGIN + "/") ? sekme : null;
}

// A wrong tab is refused before the program is asked, so that no password
// leaves the vault for it; the tab is looked at again once the answer is
// in, since the operator may have closed it or gone elsewhere meanwhile.
async function doldur(istek) {
  if ((await portalSekmesi(istek.tabId)) === null) {
    return { error: SEKME_GEREKLI };
  }
  const yanit = await new Promise((yanitla) => programaSor({ type: "pick", hint: istek.hint }, yanitla));
  if (yanit.error) {
    return { error: yanit.error };
  }
  const veri = yanit.data || {};
  let giris = { username: veri.username, password: veri.password };
  // Only `giris` holds the login from here on, and only until the end.
  delete veri.password;
  try {
    if (!giris.password && !giris.username) {
      return { error: YANIT_EKSIK };
    }
    if ((await portalSekmesi(istek.tabId)) === null) {
      return { error: SEKME_GEREKLI };
    }
    let cevap;
    try {
      cevap = await chrome.tabs.sendMessage(istek.tabId, { type: "fill", ...giris });
    } catch (_hata) {
      return { error: SEKMEYLE_KONUSULAMADI };
    }
    return cevap && cevap.ok ? { ok: true, text: DOLDURULDU } : { error: (cevap && cevap.error) || DOLDURULAMADI };
  } finally {
    giris = null;
  }
}

// Chrome's action calls give back promises; a failed one changes nothing
// that matters to the fill.
function sessiz(islem) {
  Promise.resolve()
    .then(islem)
    .catch(() => {});
}

// The outcome stays on the action after the popup has gone; the popup
// clears it when it opens again.
function eylemdeGoster(sonuc) {
  const rozet = sonuc.ok ? ROZET.ok : ROZET.err;
  sessiz(() => chrome.action.setBadgeBackgroundColor({ color: rozet.color }));
  sessiz(() => chrome.action.setBadgeText({ text: rozet.text }));
  sessiz(() => chrome.action.setTitle({ title: sonuc.ok ? sonuc.text : sonuc.error }));
}

chrome.runtime.onMessage.addListener(function (msg, gonderen, yanitla) {
  if (!msg || (msg.type !== "pick" && msg.type !== "ping")) {
    return false;
  }
  // Only the popup asks; a message from a page's frame (a content script)
  // could otherwise have the worker fill a tab of its choosing.
  if (gonderen && gonderen.tab) {
    return false;
  }
  if (msg.type === "ping") {
    return programaSor(msg, yanitla);
  }
  doldur(msg).then((sonuc) => {
    eylemdeGoster(sonuc);
    // The popup may have closed; the answer then has nowhere to go.
    try {
      yanitla(sonuc);
    } catch (_hata) {
      // nothing to tell
    }
  });
  // The answer comes later.
  return true;
});
