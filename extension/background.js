// Service worker: each request opens its own native-messaging port to the
// relay and closes it with the first answer; nothing is kept in between.
importScripts("lib.js");

const KOPRU_ADI = "tr.zarvel.kopru";
// Above the program's 60 s approval window, below the bridge's 90 s wait.
const BEKLEME_MS = { ping: 8000, pick: 75000 };
const SURE_DOLDU = {
  ping: "Zuna yanıt vermedi — Zarvel açık mı?",
  pick: "Süre doldu — yeniden deneyin ve zuna penceresinde hemen onaylayın.",
};
const IPUCU_SINIRI = 120;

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

chrome.runtime.onMessage.addListener(function (msg, _gonderen, yanitla) {
  if (!msg || (msg.type !== "pick" && msg.type !== "ping")) {
    return false;
  }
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

  zamanlayici = setTimeout(() => bitir({ error: SURE_DOLDU[msg.type] }), BEKLEME_MS[msg.type]);
  port.onMessage.addListener((gelen) => {
    const r = ZarvelLib.sunucuYaniti(gelen);
    bitir(r.error ? { error: ZarvelLib.yonerge(r.error) } : r);
  });
  port.onDisconnect.addListener(() => {
    const hata = chrome.runtime.lastError;
    bitir({ error: ZarvelLib.kopmaMesaji(hata && hata.message) });
  });
  try {
    port.postMessage(msg.type === "ping" ? { type: "ping" } : { type: "pick", hint: ipucuKes(msg.hint) });
  } catch (_hata) {
    bitir({ error: "Zunaya istek gönderilemedi — Zarvel'nı yeniden açın." });
  }
  // The answer comes later.
  return true;
});
