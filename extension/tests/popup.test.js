// popup.html with lib.js and popup.js in jsdom, with a fake `chrome` whose
// answers each test chooses.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { JSDOM } = require("jsdom");

const { TEST_ORIGIN, source, plain, settle } = require("./support/extension.js");
const T = require("./support/texts.js");

const CONNECTED = { ok: true, data: { ok: true, app: "zarvel" } };
const FILL_ANSWER = {
  ok: true,
  data: { ok: true, password: "s3cr3t", taxpayer_name: "Ayşe Yılmaz", username: "12345678901", vkn: "1234567890" },
};
const PORTAL_TAB = { id: 7, url: `${TEST_ORIGIN}/giris` };
const WAITING = "Zuna penceresinde kaydı seçip onaylayın (60 saniye)…";
const WRONG_TAB = "GİB sekmesi gerekli — giris.zarvel.test giriş sayfasını açıp yeniden deneyin.";
const UNKNOWN = "Bilinmeyen hata — yeniden deneyin.";
const INCOMPLETE = "Zuna yanıtı eksik — doldurma yapılmadı.";

// Each answer is a value, or a function called with the message whose
// result is awaited (a throw stands for a failed send).
function answer(choice, message) {
  return Promise.resolve().then(() => (typeof choice === "function" ? choice(message) : choice));
}

const failedSend = () => {
  throw new Error("Could not establish connection. Receiving end does not exist.");
};

// Opens the popup; `answers` holds what the background (by message type),
// the tab query and the tab give back.
async function openPopup(answers = {}) {
  // A key given as undefined stands for no answer at all.
  const given = (key, otherwise) => (key in answers ? answers[key] : otherwise);
  const ping = given("ping", CONNECTED);
  const pick = given("pick", FILL_ANSWER);
  const tabs = given("tabs", [PORTAL_TAB]);
  const fill = given("fill", { ok: true });
  const sent = { runtime: [], tabQueries: [], tab: [] };
  const dom = new JSDOM(source("popup.html"), { runScripts: "outside-only" });
  const { window } = dom;
  window.chrome = {
    runtime: {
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
        return answer(fill, message);
      },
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

test("a click asks for a login while the button waits, then fills the portal tab", async () => {
  let release;
  const popup = await openPopup({ pick: () => new Promise((resolve) => (release = resolve)) });
  popup.hint.value = "Ayşe";
  await popup.click();
  assert.deepEqual(popup.sent.runtime[1], { type: "pick", hint: "Ayşe" });
  assert.equal(popup.button.disabled, true);
  assert.deepEqual(popup.status(), { text: WAITING, look: "bekle", hidden: false });
  assert.deepEqual(popup.sent.tabQueries, [], "the tab is looked at only after the answer");

  release(FILL_ANSWER);
  await settle();
  assert.deepEqual(popup.sent.tabQueries, [{ active: true, currentWindow: true }]);
  assert.deepEqual(popup.sent.tab, [{ tabId: 7, message: { type: "fill", username: "12345678901", password: "s3cr3t" } }]);
  assert.deepEqual(popup.status(), { text: "Form dolduruldu — gönder tuşuna SİZ basın.", look: "ok", hidden: false });
  assert.equal(popup.button.disabled, false);
});

test("an answer without a login fills nothing", async (t) => {
  const cases = [
    { name: "no answer", pick: undefined, want: UNKNOWN },
    { name: "a failed send", pick: failedSend, want: UNKNOWN },
    { name: "a refusal", pick: { error: T.REFUSED }, want: T.REFUSED },
    { name: "no data", pick: { ok: true }, want: INCOMPLETE },
    { name: "data without user and password", pick: { ok: true, data: { ok: true, vkn: "1" } }, want: INCOMPLETE },
    { name: "empty user and password", pick: { ok: true, data: { username: "", password: "" } }, want: INCOMPLETE },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const popup = await openPopup({ pick: c.pick });
      await popup.click();
      assert.deepEqual(popup.status(), { text: c.want, look: "err", hidden: false });
      assert.deepEqual(popup.sent.tabQueries, []);
      assert.deepEqual(popup.sent.tab, []);
      assert.equal(popup.button.disabled, false);
    });
  }
});

test("a login goes only to a tab of the portal origin", async (t) => {
  const cases = [
    { name: "no tab", tabs: [] },
    { name: "a tab without a URL", tabs: [{ id: 3 }] },
    { name: "another site", tabs: [{ id: 3, url: "https://baska.example/giris" }] },
    { name: "the origin without a path", tabs: [{ id: 3, url: TEST_ORIGIN }] },
    { name: "a host that only starts like the portal's", tabs: [{ id: 3, url: `${TEST_ORIGIN}.example/giris` }] },
    { name: "plain http", tabs: [{ id: 3, url: "http://giris.zarvel.test/giris" }] },
    {
      name: "a failed query",
      tabs: () => {
        throw new Error("No current window");
      },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const popup = await openPopup({ tabs: c.tabs });
      await popup.click();
      assert.deepEqual(popup.status(), { text: WRONG_TAB, look: "err", hidden: false });
      assert.deepEqual(popup.sent.tab, []);
      assert.equal(popup.button.disabled, false);
    });
  }
});

test("the content script's answer is shown", async (t) => {
  const cases = [
    { name: "filled", fill: { ok: true }, want: ["Form dolduruldu — gönder tuşuna SİZ basın.", "ok"] },
    { name: "no fields", fill: { error: T.NO_FIELDS }, want: [T.NO_FIELDS, "err"] },
    { name: "an answer without ok or error", fill: {}, want: ["Form doldurulamadı.", "err"] },
    { name: "no answer", fill: undefined, want: ["Form doldurulamadı.", "err"] },
    {
      name: "a failed send",
      fill: failedSend,
      want: ["GİB sekmesiyle konuşulamadı — sayfayı yenileyip yeniden deneyin.", "err"],
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const popup = await openPopup({ fill: c.fill });
      await popup.click();
      assert.deepEqual(popup.status(), { text: c.want[0], look: c.want[1], hidden: false });
      assert.equal(popup.button.disabled, false);
    });
  }
});

test("a popup opened on another site still pings and asks for a login", async () => {
  const popup = await openPopup({ tabs: [{ id: 3, url: "https://baska.example/" }] });
  assert.deepEqual(popup.badge(), { text: "zuna bağlı", look: "ok" });
  await popup.click();
  assert.deepEqual(
    popup.sent.runtime.map((m) => m.type),
    ["ping", "pick"],
  );
  assert.deepEqual(popup.status(), { text: WRONG_TAB, look: "err", hidden: false });
});
