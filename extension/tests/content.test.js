// content.js with lib.js on small login pages in jsdom.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { JSDOM } = require("jsdom");

const { source, plain, fakeEvent } = require("./support/extension.js");
const T = require("./support/texts.js");

// jsdom lays nothing out: a field's box comes from `data-box` ("width
// height rects"), 100 × 20 with one rectangle unless it says otherwise.
function giveBoxes(window) {
  const box = (element) => (element.dataset.box || "100 20 1").split(" ").map(Number);
  const proto = window.HTMLElement.prototype;
  Object.defineProperty(proto, "offsetWidth", { get() { return box(this)[0]; } });
  Object.defineProperty(proto, "offsetHeight", { get() { return box(this)[1]; } });
  proto.getClientRects = function () {
    return Array.from({ length: box(this)[2] }, () => ({}));
  };
}

// A page with `body`, the content script loaded as Chrome loads it.
function openPage(body) {
  const dom = new JSDOM(`<!doctype html><html><body>${body}</body></html>`, {
    url: "https://giris.zarvel.test/giris",
    runScripts: "outside-only",
  });
  const { window } = dom;
  giveBoxes(window);
  const onMessage = fakeEvent();
  window.chrome = { runtime: { onMessage } };
  window.eval(source("lib.js"));
  window.eval(source("content.js"));

  const events = [];
  for (const type of ["input", "change"]) {
    window.document.addEventListener(type, (e) => events.push(`${type}:${e.target.id}:${e.bubbles}`));
  }
  window.document.addEventListener("submit", () => events.push("submit"));
  window.HTMLFormElement.prototype.submit = () => events.push("submit()");
  window.HTMLFormElement.prototype.requestSubmit = () => events.push("requestSubmit()");

  return {
    window,
    events,
    value: (id) => window.document.getElementById(id).value,
    send(message) {
      const answers = [];
      const later = onMessage.listeners[0](message, {}, (answer) => answers.push(plain(answer)));
      return { later, answers };
    },
  };
}

const fill = (username, password) => ({ type: "fill", username, password });

test("a login form is filled through input and change events and never submitted", () => {
  const page = openPage(`
    <form action="/giris" method="post">
      <input id="kullanici" name="kullanici">
      <input id="parola" type="password" value="eski">
      <button type="submit">Giriş</button>
    </form>`);
  const { later, answers } = page.send(fill("12345678901", "s3cr3t"));
  assert.equal(later, false);
  assert.deepEqual(answers, [{ ok: true }]);
  assert.equal(page.value("kullanici"), "12345678901");
  assert.equal(page.value("parola"), "s3cr3t");
  assert.deepEqual(page.events, ["input:kullanici:true", "change:kullanici:true", "input:parola:true", "change:parola:true"]);
});

test("the fields chosen on the page", async (t) => {
  const cases = [
    {
      name: "two text fields before the password: the nearer one",
      body: `<input id="arama" type="text"><input id="kullanici" type="text"><input id="parola" type="password">`,
      want: { arama: "", kullanici: "U", parola: "P" },
    },
    {
      name: "a hidden password field before a visible one",
      body: `<input id="kullanici"><input id="gizli" type="password" data-box="0 0 0">
             <input id="k2" type="email"><input id="parola" type="password">`,
      want: { kullanici: "", gizli: "", k2: "U", parola: "P" },
    },
    {
      name: "email and tel fields count; search, hidden and checkbox do not",
      body: `<input id="eposta" type="email"><input id="tel" type="tel"><input id="ara" type="search">
             <input id="h" type="hidden"><input id="kutu" type="checkbox"><input id="parola" type="password">`,
      want: { eposta: "", tel: "U", ara: "", h: "", parola: "P" },
    },
    {
      name: "disabled, read-only and invisible fields nearer the password are skipped",
      body: `<input id="kullanici"><input id="kapali" disabled><input id="salt" readonly>
             <input id="gorunmez" data-box="0 0 0"><input id="parola" type="password">`,
      want: { kullanici: "U", kapali: "", salt: "", gorunmez: "", parola: "P" },
    },
    {
      name: "visible by its height alone, or by a client rectangle alone",
      body: `<input id="kullanici" data-box="0 20 0"><input id="parola" type="password" data-box="0 0 1">`,
      want: { kullanici: "U", parola: "P" },
    },
    {
      name: "a text field after the password is left alone",
      body: `<input id="parola" type="password"><input id="sonra">`,
      want: { parola: "P", sonra: "" },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = openPage(c.body);
      assert.deepEqual(page.send(fill("U", "P")).answers, [{ ok: true }]);
      for (const [id, want] of Object.entries(c.want)) {
        assert.equal(page.value(id), want, id);
      }
    });
  }
});

test("a password field with no user field before it is filled alone", () => {
  const page = openPage(`<input id="parola" type="password">`);
  assert.deepEqual(page.send(fill("U", "P")).answers, [{ ok: true }]);
  assert.equal(page.value("parola"), "P");
  assert.deepEqual(page.events, ["input:parola:true", "change:parola:true"]);
});

test("a user id with an empty password fills the user field and empties the password", () => {
  const page = openPage(`<input id="kullanici" value="eski"><input id="parola" type="password" value="eski">`);
  assert.deepEqual(page.send(fill("U", "")).answers, [{ ok: true }]);
  assert.equal(page.value("kullanici"), "U");
  assert.equal(page.value("parola"), "");
});

test("refusals leave the page as it was", async (t) => {
  const cases = [
    {
      name: "no visible password field",
      body: `<input id="kullanici" value="eski"><input id="parola" type="password" value="eski" data-box="0 0 0">`,
      message: fill("U", "P"),
      want: T.NO_FIELDS,
    },
    {
      name: "an empty fill",
      body: `<input id="kullanici" value="eski"><input id="parola" type="password" value="eski">`,
      message: fill("", ""),
      want: T.EMPTY_FILL,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = openPage(c.body);
      assert.deepEqual(page.send(c.message).answers, [{ error: c.want }]);
      assert.equal(page.value("kullanici"), "eski");
      assert.equal(page.value("parola"), "eski");
      assert.deepEqual(page.events, []);
    });
  }
});

test("messages other than fill get no answer", async (t) => {
  for (const message of [undefined, { type: "ping" }, { type: "FILL", username: "U", password: "P" }]) {
    await t.test(JSON.stringify(message) ?? "undefined", () => {
      const page = openPage(`<input id="kullanici"><input id="parola" type="password">`);
      const { later, answers } = page.send(message);
      assert.equal(later, false);
      assert.deepEqual(answers, []);
      assert.equal(page.value("parola"), "");
    });
  }
});

test("the value is set through the prototype's setter, past a page's own one", () => {
  const page = openPage(`<input id="kullanici"><input id="parola" type="password">`);
  // Pages whose frameworks track the value put their own setter on the element.
  const seen = [];
  const field = page.window.document.getElementById("kullanici");
  const native = Object.getOwnPropertyDescriptor(page.window.HTMLInputElement.prototype, "value");
  Object.defineProperty(field, "value", {
    get: () => native.get.call(field),
    set: (v) => seen.push(v),
  });
  page.send(fill("U", "P"));
  assert.deepEqual(seen, []);
  assert.equal(native.get.call(field), "U");
});
