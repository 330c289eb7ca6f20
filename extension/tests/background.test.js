// background.js in its own realm with a fake `chrome`, fake timers and fake
// native-messaging ports.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const vm = require("node:vm");

const { TEST_ORIGIN, TEST_HOST, source, plain, settle, fakeEvent } = require("./support/extension.js");
const T = require("./support/texts.js");

const PING_TIMEOUT = "Zuna yanıt vermedi — Zarvel açık mı?";
const POST_FAILED = "Zunaya istek gönderilemedi — Zarvel'nı yeniden açın.";
const WRONG_TAB = `GİB sekmesi gerekli — ${TEST_HOST} giriş sayfasını açıp yeniden deneyin.`;
const INCOMPLETE = "Zuna yanıtı eksik — doldurma yapılmadı.";
const FILLED = "Form dolduruldu — gönder tuşuna SİZ basın.";

class FakeTimers {
  constructor() {
    this.now = 0;
    this.pending = new Map();
    this.delays = [];
    this.nextId = 1;
  }
  setTimeout = (callback, delay) => {
    const id = this.nextId++;
    this.pending.set(id, { at: this.now + delay, callback });
    this.delays.push(delay);
    return id;
  };
  clearTimeout = (id) => {
    this.pending.delete(id);
  };
  advance(ms) {
    this.now += ms;
    for (const [id, timer] of [...this.pending].sort((a, b) => a[1].at - b[1].at)) {
      if (timer.at <= this.now) {
        this.pending.delete(id);
        timer.callback();
      }
    }
  }
}

class FakePort {
  constructor({ postThrows = false } = {}) {
    this.postThrows = postThrows;
    this.posted = [];
    this.disconnects = 0;
    this.onMessage = fakeEvent();
    this.onDisconnect = fakeEvent();
  }
  postMessage(message) {
    if (this.postThrows) {
      throw new Error("Attempting to use a disconnected port object");
    }
    this.posted.push(plain(message));
  }
  disconnect() {
    this.disconnects++;
  }
  reply(message) {
    this.onMessage.listeners.forEach((listener) => listener(message));
  }
}

const PORTAL_TAB = { id: 7, url: `${TEST_ORIGIN}/giris` };
const LOGIN = { ok: true, password: 'Gİb-"şifre"\\42', taxpayer_name: "Ayşe Yılmaz", username: "12345678901", vkn: "1234567890" };

// Starts the worker; `connect` stands in for chrome.runtime.connectNative.
// The browser's tabs are `worker.tabs` (id → tab), the content script's
// answer to a fill is `worker.fillAnswer` (a function stands for the send,
// a throw for a failed one), and the action's badge, colour and title are
// `worker.action`.
function startWorker(connect = () => new FakePort()) {
  const timers = new FakeTimers();
  const onMessage = fakeEvent();
  const ports = [];
  const hosts = [];
  const tabs = new Map([[PORTAL_TAB.id, { ...PORTAL_TAB }]]);
  const tabReads = [];
  const fills = [];
  const action = { text: "", color: undefined, title: "Zarvel — GİB doldur" };
  const worker = { timers, ports, hosts, tabs, tabReads, fills, action, fillAnswer: { ok: true } };
  const chrome = {
    runtime: {
      onMessage,
      lastError: undefined,
      connectNative(name) {
        hosts.push(name);
        const port = connect(name);
        ports.push(port);
        return port;
      },
    },
    tabs: {
      async get(tabId) {
        tabReads.push(tabId);
        if (!tabs.has(tabId)) throw new Error(`No tab with id: ${tabId}.`);
        return { ...tabs.get(tabId) };
      },
      async sendMessage(tabId, message) {
        fills.push({ tabId, message: plain(message) });
        return typeof worker.fillAnswer === "function" ? worker.fillAnswer(message) : worker.fillAnswer;
      },
    },
    action: {
      async setBadgeText({ text }) {
        action.text = text;
      },
      async setBadgeBackgroundColor({ color }) {
        action.color = color;
      },
      async setTitle({ title }) {
        action.title = title;
      },
    },
  };
  const context = vm.createContext({ chrome, setTimeout: timers.setTimeout, clearTimeout: timers.clearTimeout });
  context.importScripts = (...names) => names.forEach((name) => vm.runInContext(source(name), context, { filename: name }));
  vm.runInContext(source("background.js"), context, { filename: "background.js" });
  assert.equal(onMessage.listeners.length, 1);

  return Object.assign(worker, {
    // Sends one runtime message; the answers collect in `answers`.
    send(message, respond, sender = {}) {
      const answers = [];
      const later = onMessage.listeners[0](message, sender, respond || ((answer) => answers.push(plain(answer))));
      return { later, answers, port: ports[ports.length - 1] };
    },
    // A pick from the popup for the portal tab unless `message` says
    // otherwise; resolves once the port, if any, is open.
    async pick(message = {}, respond) {
      const sent = this.send({ type: "pick", hint: "Ayşe", tabId: PORTAL_TAB.id, ...message }, respond);
      await settle();
      return { ...sent, port: ports[ports.length - 1] };
    },
    disconnect(port, lastErrorMessage) {
      chrome.runtime.lastError = lastErrorMessage === undefined ? undefined : { message: lastErrorMessage };
      port.onDisconnect.listeners.forEach((listener) => listener(port));
      chrome.runtime.lastError = undefined;
    },
  });
}

const OK_BADGE = { text: "✓", color: "#166534" };
const ERROR_BADGE = { text: "!", color: "#B91C1C" };

// The outcome as the popup and the action show it.
function assertOutcome(worker, answers, want) {
  assert.deepEqual(answers, [want]);
  const badge = want.ok ? OK_BADGE : ERROR_BADGE;
  assert.deepEqual(worker.action, { ...badge, title: want.ok ? want.text : want.error });
}

test("messages other than ping and pick get no answer and open no port", async (t) => {
  for (const message of [undefined, null, {}, { type: "PING" }, { type: "fill" }, { type: 7 }]) {
    await t.test(JSON.stringify(message) ?? "undefined", () => {
      const worker = startWorker();
      const { later, answers } = worker.send(message);
      assert.equal(later, false);
      assert.deepEqual(answers, []);
      assert.deepEqual(worker.hosts, []);
    });
  }
});

test("a ping or pick from a page's frame gets no answer and opens no port", async (t) => {
  for (const message of [{ type: "ping" }, { type: "pick", hint: "Ayşe", tabId: PORTAL_TAB.id }]) {
    await t.test(message.type, async () => {
      const worker = startWorker();
      const { later, answers } = worker.send(message, undefined, { tab: { ...PORTAL_TAB }, frameId: 0 });
      await settle();
      assert.equal(later, false);
      assert.deepEqual(answers, []);
      assert.deepEqual(worker.hosts, []);
      assert.deepEqual(worker.fills, []);
    });
  }
});

test("a ping goes to the relay's host and its reply is the answer", () => {
  const worker = startWorker();
  const { later, answers, port } = worker.send({ type: "ping", hint: "ignored" });
  assert.equal(later, true, "the answer comes later");
  assert.deepEqual(worker.hosts, ["tr.zarvel.kopru"]);
  assert.deepEqual(port.posted, [{ type: "ping" }]);
  assert.deepEqual(answers, []);

  port.reply({ ok: true, app: "zarvel" });
  assert.deepEqual(answers, [{ ok: true, data: { ok: true, app: "zarvel" } }]);
  assert.equal(port.disconnects, 1);
  assert.equal(worker.timers.pending.size, 0, "the timer is cleared");
});

test("the program's refusals and failures are the outcome of a pick, and nothing is filled", async (t) => {
  const locked = "Zuna kilitli — önce Zarvel'nda kilidi açın.";
  const cases = [
    { reply: { error: "Onaylanmadı." }, want: T.REFUSED },
    { reply: { error: "onay zaman aşımı" }, want: T.TOO_LATE },
    { reply: { error: locked }, want: locked + T.LOCKED_SUFFIX },
    { reply: { error: "uygulama durumu hazır değil" }, want: "uygulama durumu hazır değil" },
    { reply: { zuna_error: "bridge.json okunamadı" }, want: "bridge.json okunamadı" },
  ];
  for (const c of cases) {
    await t.test(JSON.stringify(c.reply), async () => {
      const worker = startWorker();
      const { later, answers, port } = await worker.pick();
      assert.equal(later, true, "the answer comes later");
      assert.deepEqual(worker.hosts, ["tr.zarvel.kopru"]);
      assert.deepEqual(port.posted, [{ type: "pick", hint: "Ayşe" }]);
      assert.deepEqual(answers, []);
      port.reply(c.reply);
      await settle();
      assertOutcome(worker, answers, { error: c.want });
      assert.equal(port.disconnects, 1);
      assert.deepEqual(worker.fills, []);
    });
  }
});

test("an approved login fills the tab the popup named, and only the tab gets the password", async () => {
  const worker = startWorker();
  worker.tabs.set(9, { id: 9, url: `${TEST_ORIGIN}/baska` });
  const { answers, port } = await worker.pick();
  assert.deepEqual(worker.tabReads, [7], "the tab is read before the program is asked");
  const reply = { ...LOGIN };
  port.reply(reply);
  await settle();
  assert.deepEqual(worker.tabReads, [7, 7], "and again once the answer is in");
  assert.deepEqual(worker.fills, [
    { tabId: 7, message: { type: "fill", username: LOGIN.username, password: LOGIN.password } },
  ]);
  assertOutcome(worker, answers, { ok: true, text: FILLED });
  assert.equal(reply.password, undefined, "the reply gives its password up");
  assert.equal(worker.timers.pending.size, 0);
});

test("the content script's answer is the outcome", async (t) => {
  const failedSend = () => {
    throw new Error("Could not establish connection. Receiving end does not exist.");
  };
  const cases = [
    { name: "no fields", fill: { error: T.NO_FIELDS }, want: { error: T.NO_FIELDS } },
    { name: "an answer without ok or error", fill: {}, want: { error: "Form doldurulamadı." } },
    { name: "no answer", fill: undefined, want: { error: "Form doldurulamadı." } },
    {
      name: "a failed send",
      fill: failedSend,
      want: { error: "GİB sekmesiyle konuşulamadı — sayfayı yenileyip yeniden deneyin." },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker();
      worker.fillAnswer = c.fill;
      const { answers, port } = await worker.pick();
      port.reply({ ...LOGIN });
      await settle();
      assert.equal(worker.fills.length, 1);
      assertOutcome(worker, answers, c.want);
    });
  }
});

test("an answer without a user id and a password fills nothing", async (t) => {
  const cases = [
    { name: "ok alone", reply: { ok: true } },
    { name: "no user id or password", reply: { ok: true, vkn: "1" } },
    { name: "both empty", reply: { ok: true, username: "", password: "" } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker();
      const { answers, port } = await worker.pick();
      port.reply(c.reply);
      await settle();
      assertOutcome(worker, answers, { error: INCOMPLETE });
      assert.deepEqual(worker.fills, []);
    });
  }
});

test("a pick for a tab that is not the portal's is refused before the program is asked", async (t) => {
  const cases = [
    { name: "no tab named", tabId: undefined },
    { name: "a tab id that is text", tabId: "7", tab: { id: "7", url: `${TEST_ORIGIN}/giris` } },
    { name: "a closed tab", tabId: 3 },
    { name: "a tab without a URL", tabId: 3, tab: { id: 3 } },
    { name: "another site", tabId: 3, tab: { id: 3, url: "https://baska.example/giris" } },
    { name: "the origin without a path", tabId: 3, tab: { id: 3, url: TEST_ORIGIN } },
    { name: "a host that only starts like the portal's", tabId: 3, tab: { id: 3, url: `${TEST_ORIGIN}.example/giris` } },
    { name: "plain http", tabId: 3, tab: { id: 3, url: "http://giris.zarvel.test/giris" } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker();
      if (c.tab) worker.tabs.set(c.tab.id, c.tab);
      const { later, answers } = await worker.pick({ tabId: c.tabId });
      assert.equal(later, true);
      assertOutcome(worker, answers, { error: WRONG_TAB });
      assert.deepEqual(worker.hosts, [], "no port was opened");
      assert.deepEqual(worker.fills, []);
    });
  }
});

test("a tab closed or gone elsewhere while the operator decides gets nothing", async (t) => {
  const cases = [
    { name: "closed", change: (tabs) => tabs.delete(7) },
    { name: "gone to another site", change: (tabs) => tabs.set(7, { id: 7, url: "https://baska.example/" }) },
    { name: "showing a page without a URL", change: (tabs) => tabs.set(7, { id: 7 }) },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker();
      const { answers, port } = await worker.pick();
      c.change(worker.tabs);
      const reply = { ...LOGIN };
      port.reply(reply);
      await settle();
      assertOutcome(worker, answers, { error: WRONG_TAB });
      assert.deepEqual(worker.fills, []);
      assert.equal(reply.password, undefined);
    });
  }
});

test("a popup closed before the answer: the tab is still filled and the action shows it", async (t) => {
  const cases = [
    { name: "filled", fill: { ok: true }, want: { ok: true, text: FILLED } },
    { name: "no fields", fill: { error: T.NO_FIELDS }, want: { error: T.NO_FIELDS } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker();
      worker.fillAnswer = c.fill;
      // Chrome drops an answer to a page that has closed; a throw is the worst it could do.
      const { port } = await worker.pick({}, () => {
        throw new Error("Attempting to use a disconnected port object");
      });
      port.reply({ ...LOGIN });
      await settle();
      assert.equal(worker.fills.length, 1);
      assertOutcome(worker, [c.want], c.want);
    });
  }
});

test("without a reply the timer answers: 8000 ms for a ping, 75000 ms for a pick", async (t) => {
  const cases = [
    { type: "ping", delay: 8000, want: PING_TIMEOUT },
    { type: "pick", delay: 75000, want: T.TOO_LATE },
  ];
  for (const c of cases) {
    await t.test(c.type, async () => {
      const worker = startWorker();
      const { answers, port } = c.type === "ping" ? worker.send({ type: "ping" }) : await worker.pick();
      assert.deepEqual(worker.timers.delays, [c.delay]);
      worker.timers.advance(c.delay - 1);
      await settle();
      assert.deepEqual(answers, []);
      worker.timers.advance(1);
      await settle();
      assert.deepEqual(answers, [{ error: c.want }]);
      assert.equal(port.disconnects, 1);
    });
  }
});

test("a disconnect answers with advice from Chrome's last error", async (t) => {
  const cases = [
    [undefined, T.UNREACHABLE],
    ["Specified native messaging host not found.", T.NOT_REGISTERED],
    ["Access to the specified native messaging host is forbidden.", T.FORBIDDEN],
    ["Native host has exited.", T.RELAY_ENDED],
  ];
  for (const [lastError, want] of cases) {
    await t.test(String(lastError), async () => {
      const worker = startWorker();
      const { answers, port } = await worker.pick();
      worker.disconnect(port, lastError);
      await settle();
      assertOutcome(worker, answers, { error: want });
      assert.equal(worker.timers.pending.size, 0);
    });
  }
});

test("only the first of reply, disconnect and timer answers", async (t) => {
  const events = {
    reply: (worker, port) => port.reply({ ok: true, app: "zarvel" }),
    disconnect: (worker, port) => worker.disconnect(port, "Native host has exited."),
    timer: (worker) => worker.timers.advance(8000),
  };
  const first = {
    reply: { ok: true, data: { ok: true, app: "zarvel" } },
    disconnect: { error: T.RELAY_ENDED },
    timer: { error: PING_TIMEOUT },
  };
  for (const name of Object.keys(events)) {
    await t.test(`${name} first`, () => {
      const worker = startWorker();
      const { answers, port } = worker.send({ type: "ping" });
      events[name](worker, port);
      for (const other of Object.values(events)) {
        other(worker, port);
      }
      assert.deepEqual(answers, [first[name]]);
      assert.equal(port.disconnects, 1);
    });
  }
});

test("a ping leaves the action as it is", () => {
  const worker = startWorker();
  const { port } = worker.send({ type: "ping" });
  port.reply({ error: "Onaylanmadı." });
  assert.deepEqual(worker.action, { text: "", color: undefined, title: "Zarvel — GİB doldur" });
  assert.deepEqual(worker.tabReads, []);
});

test("a port that cannot be opened answers as an unregistered host", async (t) => {
  for (const type of ["ping", "pick"]) {
    await t.test(type, async () => {
      const worker = startWorker(() => {
        throw new Error("Error in invocation of runtime.connectNative");
      });
      const { answers } = type === "ping" ? worker.send({ type }) : await worker.pick();
      assert.deepEqual(answers, [{ error: T.NOT_REGISTERED }]);
      assert.equal(worker.timers.pending.size, 0);
    });
  }
});

test("a request that cannot be posted answers at once and closes the port", async () => {
  const worker = startWorker(() => new FakePort({ postThrows: true }));
  const { answers, port } = await worker.pick({ hint: "x" });
  assertOutcome(worker, answers, { error: POST_FAILED });
  assert.equal(port.disconnects, 1);
  assert.equal(worker.timers.pending.size, 0);
  worker.disconnect(port, "Native host has exited.");
  await settle();
  assert.equal(answers.length, 1);
});

test("the hint is posted as text cut to 120 UTF-16 code units, never inside a surrogate pair", async (t) => {
  const a = (n) => "a".repeat(n);
  const cases = [
    { name: "missing", hint: undefined, want: "" },
    { name: "a number", hint: 1234567890, want: "1234567890" },
    { name: "120 units", hint: a(120), want: a(120) },
    { name: "121 units", hint: a(121), want: a(120) },
    { name: "200 Turkish letters", hint: "ş".repeat(200), want: "ş".repeat(120) },
    { name: "a pair across the cut", hint: a(119) + "😀" + a(5), want: a(119) },
    { name: "a pair just inside", hint: a(118) + "😀" + a(5), want: a(118) + "😀" },
    { name: "a lone high surrogate at the cut", hint: a(119) + "\ud83d" + a(5), want: a(119) + "\ud83d" },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker();
      const { port } = await worker.pick({ hint: c.hint });
      assert.deepEqual(port.posted, [{ type: "pick", hint: c.want }]);
    });
  }
});

test("each request opens its own port, and each pick fills its own tab", async () => {
  const worker = startWorker();
  worker.tabs.set(9, { id: 9, url: `${TEST_ORIGIN}/giris` });
  const ping = worker.send({ type: "ping" });
  const one = await worker.pick();
  const two = await worker.pick({ tabId: 9 });
  assert.equal(worker.ports.length, 3);
  two.port.reply({ ...LOGIN, username: "iki" });
  one.port.reply({ error: "Onaylanmadı." });
  ping.port.reply({ ok: true, app: "zarvel" });
  await settle();
  assert.deepEqual(ping.answers, [{ ok: true, data: { ok: true, app: "zarvel" } }]);
  assert.deepEqual(one.answers, [{ error: T.REFUSED }]);
  assert.deepEqual(two.answers, [{ ok: true, text: FILLED }]);
  assert.deepEqual(
    worker.fills.map((f) => [f.tabId, f.message.username]),
    [[9, "iki"]],
  );
});
