// popup.html with lib.js and popup.js in jsdom, with a fake `chrome` whose
// answers each test chooses.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { JSDOM } = require("jsdom");

const { TEST_ORIGIN, source, plain, settle } = require("./support/extension.js");
const T = require("./support/texts.js");

const CONNECTED = { ok: true, data: { ok: true, app: "zarvel" } };
const FILLED = { ok: true, text: "Form dolduruldu — gönder tuşuna SİZ basın." };
const PORTAL_TAB = { id: 7, url: `${TEST_ORIGIN}/giris` };
const WAITING = "Zuna penceresinde kaydı seçip onaylayın (60 saniye)…";
const WRONG_TAB = "GİB sekmesi gerekli — giris.zarvel.test giriş sayfasını açıp yeniden deneyin.";
const UNKNOWN = "Bilinmeyen hata — yeniden deneyin.";

// Each answer is a value, or a function called with the message whose
// result is awaited (a throw stands for a failed send).
function answer(choice, message) {
  return Promise.resolve().then(() => (typeof choice === "function" ? choice(message) : choice));
}

const failedSend = () => {
  throw new Error("Could not establish connection. Receiving end does not exist.");
};

// Opens the popup; `answers` holds what the background (by message type)
// and the tab query give back.
async function openPopup(answers = {}) {
  // A key given as undefined stands for no answer at all.
  const given = (key, otherwise) => (key in answers ? answers[key] : otherwise);
  const ping = given("ping", CONNECTED);
  const pick = given("pick", FILLED);
  const tabs = given("tabs", [PORTAL_TAB]);
  const sent = { runtime: [], tabQueries: [], tab: [], action: [] };
  const dom = new JSDOM(source("popup.html"), { runScripts: "outside-only" });
  const { window } = dom;
  const recordAction = (name) => async (details) => {
    sent.action.push({ [name]: plain(details) });
  };
  window.chrome = {
    runtime: {
      getManifest: () => JSON.parse(source("manifest.json")),
      sendMessage(message) {
        sent.runtime.push(plain(message));
        return answer(message.type === "ping" ? ping : pick, message);
      },
    },
    tabs: {
      query(query) {
        sent.tabQueries.push(plain(query));
        return answer(tabs);
      },
      sendMessage(tabId, message) {
        sent.tab.push({ tabId, message: plain(message) });
        return answer({ ok: true });
      },
    },
    action: {
      setBadgeText: recordAction("setBadgeText"),
      setBadgeBackgroundColor: recordAction("setBadgeBackgroundColor"),
      setTitle: recordAction("setTitle"),
    },
  };
  const $ = (id) => window.document.getElementById(id);
  const popup = {
    window,
    sent,
    badge: () => ({ text: $("baglanti").textContent, look: $("baglanti").className }),
    status: () => ({ text: $("durum").textContent, look: $("durum").className, hidden: $("durum").hidden }),
    button: $("getir"),
    hint: $("ipucu"),
    async click() {
      popup.button.click();
      await settle();
    },
  };
  window.eval(source("lib.js"));
  window.eval(source("popup.js"));
  await settle();
  return popup;
}

test("the page shows the portal's host and waits with a neutral badge", () => {
  const dom = new JSDOM(source("popup.html"));
  const doc = dom.window.document;
  assert.equal(doc.getElementById("baglanti").textContent, "denetleniyor…");
  assert.equal(doc.querySelector(".ipucu-notu").textContent, "Önce giris.zarvel.test giriş sayfasını açın.");
  const status = doc.getElementById("durum");
  assert.equal(status.hidden, true);
  assert.equal(status.getAttribute("aria-live"), "polite");
  assert.deepEqual(
    [...doc.querySelectorAll("script")].map((s) => s.getAttribute("src")),
    ["lib.js", "popup.js"],
  );
});

test("the ping on opening sets the badge", async (t) => {
  const unreachable = "Zunaya ulaşılamadı — Zarvel açık mı?";
  const cases = [
    { name: "connected", ping: CONNECTED, badge: ["zuna bağlı", "ok"], status: null },
    {
      name: "another program",
      ping: { ok: true, data: { ok: true, app: "baska" } },
      badge: ["zunaya ulaşılamıyor", "err"],
      status: unreachable,
    },
    { name: "ok without data", ping: { ok: true }, badge: ["zunaya ulaşılamıyor", "err"], status: unreachable },
    {
      name: "an error answer",
      ping: { error: "Zuna yanıt vermedi — Zarvel açık mı?" },
      badge: ["zunaya ulaşılamıyor", "err"],
      status: "Zuna yanıt vermedi — Zarvel açık mı?",
    },
    { name: "no answer", ping: undefined, badge: ["zunaya ulaşılamıyor", "err"], status: unreachable },
    { name: "a failed send", ping: failedSend, badge: ["zunaya ulaşılamıyor", "err"], status: null },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const popup = await openPopup({ ping: c.ping });
      assert.deepEqual(popup.sent.runtime, [{ type: "ping" }]);
      assert.deepEqual(popup.badge(), { text: c.badge[0], look: c.badge[1] });
      if (c.status === null) {
        assert.equal(popup.status().hidden, true);
      } else {
        assert.deepEqual(popup.status(), { text: c.status, look: "err", hidden: false });
      }
    });
  }
});

test("opening the popup clears the last outcome from the action", async () => {
  const popup = await openPopup();
  assert.deepEqual(popup.sent.action, [{ setBadgeText: { text: "" } }, { setTitle: { title: "Zarvel — GİB doldur" } }]);
});

test("a click hands the request for the active tab to the background while the button waits", async () => {
  let release;
  const popup = await openPopup({ pick: () => new Promise((resolve) => (release = resolve)) });
  popup.hint.value = "Ayşe";
  await popup.click();
  assert.deepEqual(popup.sent.tabQueries, [{ active: true, currentWindow: true }]);
  assert.deepEqual(popup.sent.runtime[1], { type: "pick", hint: "Ayşe", tabId: 7 });
  assert.equal(popup.button.disabled, true);
  assert.deepEqual(popup.status(), { text: WAITING, look: "bekle", hidden: false });

  release(FILLED);
  await settle();
  assert.deepEqual(popup.status(), { text: FILLED.text, look: "ok", hidden: false });
  assert.equal(popup.button.disabled, false);
  assert.deepEqual(popup.sent.tab, [], "the popup never talks to the tab itself");
});

test("the background's outcome is shown", async (t) => {
  const cases = [
    { name: "filled", pick: FILLED, want: [FILLED.text, "ok"] },
    { name: "a refusal", pick: { error: T.REFUSED }, want: [T.REFUSED, "err"] },
    { name: "no fields", pick: { error: T.NO_FIELDS }, want: [T.NO_FIELDS, "err"] },
    { name: "no answer", pick: undefined, want: [UNKNOWN, "err"] },
    { name: "a failed send", pick: failedSend, want: [UNKNOWN, "err"] },
    { name: "ok without a text", pick: { ok: true }, want: [UNKNOWN, "err"] },
    { name: "an old answer with a login", pick: { ok: true, data: { password: "p" } }, want: [UNKNOWN, "err"] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const popup = await openPopup({ pick: c.pick });
      await popup.click();
      assert.deepEqual(popup.status(), { text: c.want[0], look: c.want[1], hidden: false });
      assert.equal(popup.button.disabled, false);
    });
  }
});

test("without an active tab the request names none and the background refuses it", async (t) => {
  const cases = [
    { name: "no tab", tabs: [] },
    { name: "a failed query", tabs: failedSend },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const popup = await openPopup({ tabs: c.tabs, pick: (m) => (m.tabId === undefined ? { error: WRONG_TAB } : FILLED) });
      await popup.click();
      assert.deepEqual(popup.sent.runtime[1], { type: "pick", hint: "" });
      assert.deepEqual(popup.status(), { text: WRONG_TAB, look: "err", hidden: false });
    });
  }
});

test("a popup opened on another site still pings and asks for its tab", async () => {
  const popup = await openPopup({ tabs: [{ id: 3, url: "https://baska.example/" }], pick: { error: WRONG_TAB } });
  assert.deepEqual(popup.badge(), { text: "zuna bağlı", look: "ok" });
  await popup.click();
  assert.deepEqual(popup.sent.runtime, [{ type: "ping" }, { type: "pick", hint: "", tabId: 3 }]);
  assert.deepEqual(popup.status(), { text: WRONG_TAB, look: "err", hidden: false });
});
