// Fills the portal's login fields with an approved login. It never submits
// the form, presses no key and keeps nothing.
(function () {
  "use strict";

  const ALAN_YOK =
    "Bu sayfada giriş alanları bulunamadı — GİB giriş sayfasında mısınız? " +
    "Sayfa tam yüklendikten sonra yeniden deneyin.";

  function gorunur(alan) {
    return alan.offsetWidth > 0 || alan.offsetHeight > 0 || alan.getClientRects().length > 0;
  }

  function once(alan, parola) {
    return (alan.compareDocumentPosition(parola) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
  }

  // Through the prototype's own setter, so that pages whose frameworks
  // track the value see the change as if it were typed.
  function yaz(alan, deger) {
    const ornek = alan instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(ornek, "value").set.call(alan, deger);
    alan.dispatchEvent(new Event("input", { bubbles: true }));
    alan.dispatchEvent(new Event("change", { bubbles: true }));
  }

  chrome.runtime.onMessage.addListener(function (msg, _gonderen, yanitla) {
    if (!msg || msg.type !== "fill") {
      return false;
    }
    const v = ZarvelLib.doldurmaGecerli(msg);
    if (v.error) {
      yanitla({ error: v.error });
      return false;
    }
    const alanlar = ZarvelLib.alanSec(
      document.querySelectorAll("input[type=password]"),
      document.querySelectorAll("input[type=text], input[type=email], input[type=tel], input:not([type])"),
      gorunur,
      once,
    );
    if (alanlar === null) {
      yanitla({ error: ALAN_YOK });
      return false;
    }
    // A page with a password field alone gets only the password.
    if (alanlar.user !== null) {
      yaz(alanlar.user, v.user);
    }
    yaz(alanlar.pass, v.pass);
    yanitla({ ok: true });
    return false;
  });
})();
