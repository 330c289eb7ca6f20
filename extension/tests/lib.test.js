// The shared rules of lib.js, each as a table of cases.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");

const { alanSec, doldurmaGecerli, sunucuYaniti, kopmaMesaji, yonerge } = require("../lib.js");
const T = require("./support/texts.js");

test("alanSec picks the first visible password field and the nearest usable field before it", async (t) => {
  // Fields in document order; `at` is the position in the document.
  const field = (id, at, extra = {}) => ({ id, at, visible: true, disabled: false, readOnly: false, ...extra });
  const visible = (f) => f.visible;
  const before = (f, pass) => f.at < pass.at;
  const cases = [
    { name: "no password field", passwords: [], texts: [field("u", 1)], want: null },
    {
      name: "only a hidden password field",
      passwords: [field("p", 2, { visible: false })],
      texts: [field("u", 1)],
      want: null,
    },
    { name: "user then password", passwords: [field("p", 2)], texts: [field("u", 1)], want: { user: "u", pass: "p" } },
    {
      name: "two text fields before the password: the nearer one",
      passwords: [field("p", 3)],
      texts: [field("far", 1), field("near", 2)],
      want: { user: "near", pass: "p" },
    },
    {
      name: "a hidden password field before a visible one is skipped",
      passwords: [field("hidden", 2, { visible: false }), field("p", 4)],
      texts: [field("u1", 1), field("u3", 3)],
      want: { user: "u3", pass: "p" },
    },
    {
      name: "hidden, disabled and read-only fields are no candidates",
      passwords: [field("p", 5)],
      texts: [
        field("u", 1),
        field("hidden", 2, { visible: false }),
        field("disabled", 3, { disabled: true }),
        field("readonly", 4, { readOnly: true }),
      ],
      want: { user: "u", pass: "p" },
    },
    {
      name: "a text field after the password is no user field",
      passwords: [field("p", 1)],
      texts: [field("after", 2)],
      want: { user: null, pass: "p" },
    },
    { name: "a password field alone", passwords: [field("p", 1)], texts: [], want: { user: null, pass: "p" } },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const got = alanSec(c.passwords, c.texts, visible, before);
      const ids = got === null ? null : { user: got.user && got.user.id, pass: got.pass.id };
      assert.deepEqual(ids, c.want);
    });
  }
});

test("doldurmaGecerli takes both values as text and refuses a fill with neither", async (t) => {
  const cases = [
    { msg: { username: "u", password: "p" }, want: { user: "u", pass: "p" } },
    { msg: { username: "u" }, want: { user: "u", pass: "" } },
    { msg: { username: "u", password: "" }, want: { user: "u", pass: "" } },
    { msg: { password: "p" }, want: { user: "", pass: "p" } },
    { msg: { username: 1234567890, password: 0 }, want: { user: "1234567890", pass: "0" } },
    { msg: {}, want: { error: T.EMPTY_FILL } },
    { msg: { username: "", password: "" }, want: { error: T.EMPTY_FILL } },
    { msg: { username: null, password: undefined }, want: { error: T.EMPTY_FILL } },
    { msg: undefined, want: { error: T.EMPTY_FILL } },
  ];
  for (const c of cases) {
    await t.test(JSON.stringify(c.msg) ?? "no message", () => assert.deepEqual(doldurmaGecerli(c.msg), c.want));
  }
});

test("sunucuYaniti: the relay's failure first, then the program's error, else the data", async (t) => {
  const fill = { ok: true, password: "p", taxpayer_name: "Ayşe", username: "u", vkn: "1234567890" };
  const cases = [
    { data: { ok: true, app: "zarvel" }, want: { ok: true, data: { ok: true, app: "zarvel" } } },
    { data: fill, want: { ok: true, data: fill } },
    { data: { zuna_error: "bridge.json okunamadı" }, want: { error: "bridge.json okunamadı" } },
    { data: { zuna_error: "röle", error: "Onaylanmadı." }, want: { error: "röle" } },
    { data: { zuna_error: "", error: "Onaylanmadı." }, want: { error: "Onaylanmadı." } },
    { data: { error: "köprü dolu" }, want: { error: "köprü dolu" } },
    { data: { ok: true, error: "" }, want: { ok: true, data: { ok: true, error: "" } } },
  ];
  for (const c of cases) {
    await t.test(JSON.stringify(c.data), () => assert.deepEqual(sunucuYaniti(c.data), c.want));
  }
});

test("kopmaMesaji turns Chrome's disconnect texts into advice, in its order", async (t) => {
  const cases = [
    [undefined, T.UNREACHABLE],
    ["", T.UNREACHABLE],
    // Also names the "specified native messaging host": forbidden wins.
    ["Access to the specified native messaging host is forbidden.", T.FORBIDDEN],
    ["Specified native messaging host not found.", T.NOT_REGISTERED],
    ["Native host has exited.", T.RELAY_ENDED],
    ["NATIVE HOST HAS EXITED.", T.RELAY_ENDED],
    ["The native host terminated.", T.RELAY_ENDED],
    ["Error when communicating with the native messaging host.", T.UNREACHABLE],
    ["Failed to start native messaging host.", T.UNREACHABLE],
    ["Invalid native messaging host name specified.", T.UNREACHABLE],
  ];
  for (const [raw, want] of cases) {
    await t.test(String(raw), () => assert.equal(kopmaMesaji(raw), want));
  }
});

test("yonerge adds advice to the program's texts, case-sensitively and in its order", async (t) => {
  const locked = "Zuna kilitli — önce Zarvel'nda kilidi açın.";
  const cases = [
    [locked, locked + T.LOCKED_SUFFIX],
    ["KASA KİLİTLİ", "KASA KİLİTLİ" + T.LOCKED_SUFFIX],
    ["Onaylanmadı.", T.REFUSED],
    ["Onaylanmadı; kasa kilitli", "Onaylanmadı; kasa kilitli" + T.LOCKED_SUFFIX],
    ["onay zaman aşımı", T.TOO_LATE],
    ["Onaylanmadı: zaman aşımı", T.REFUSED],
    // Neither "kilitli" nor "KİLİTLİ", nor "Onaylanmadı" in its own case.
    ["Kasa Kilitli", "Kasa Kilitli"],
    ["onaylanmadı", "onaylanmadı"],
    ["köprü dolu", "köprü dolu"],
    [undefined, ""],
  ];
  for (const [text, want] of cases) {
    await t.test(String(text), () => assert.equal(yonerge(text), want));
  }
});
