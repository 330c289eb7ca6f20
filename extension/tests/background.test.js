// background.js in its own realm with a fake `chrome`, fake timers and fake
// native-messaging ports.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const vm = require("node:vm");

const { source, plain, fakeEvent } = require("./support/extension.js");
const T = require("./support/texts.js");

const PING_TIMEOUT = "Zuna yanıt vermedi — Zarvel açık mı?";
const POST_FAILED = "Zunaya istek gönderilemedi — Zarvel'nı yeniden açın.";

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

// Starts the worker; `connect` stands in for chrome.runtime.connectNative.
function startWorker(connect = () => new FakePort()) {
  const timers = new FakeTimers();
  const onMessage = fakeEvent();
  const ports = [];
  const hosts = [];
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
  };
  const context = vm.createContext({ chrome, setTimeout: timers.setTimeout, clearTimeout: timers.clearTimeout });
  context.importScripts = (...names) => names.forEach((name) => vm.runInContext(source(name), context, { filename: name }));
  vm.runInContext(source("background.js"), context, { filename: "background.js" });
  assert.equal(onMessage.listeners.length, 1);

  return {
    timers,
    ports,
    hosts,
    // Sends one runtime message; the answers collect in `answers`.
    send(message) {
      const answers = [];
      const later = onMessage.listeners[0](message, {}, (answer) => answers.push(plain(answer)));
      return { later, answers, port: ports[ports.length - 1] };
    },
    disconnect(port, lastErrorMessage) {
      chrome.runtime.lastError = lastErrorMessage === undefined ? undefined : { message: lastErrorMessage };
      port.onDisconnect.listeners.forEach((listener) => listener(port));
      chrome.runtime.lastError = undefined;
    },
  };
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

test("replies are mapped to answers", async (t) => {
  const fill = { ok: true, password: "p4ss", taxpayer_name: "Ayşe Yılmaz", username: "12345678901", vkn: "1234567890" };
  const locked = "Zuna kilitli — önce Zarvel'nda kilidi açın.";
  const cases = [
    { reply: fill, want: { ok: true, data: fill } },
    { reply: { error: "Onaylanmadı." }, want: { error: T.REFUSED } },
    { reply: { error: "onay zaman aşımı" }, want: { error: T.TOO_LATE } },
    { reply: { error: locked }, want: { error: locked + T.LOCKED_SUFFIX } },
    { reply: { error: "uygulama durumu hazır değil" }, want: { error: "uygulama durumu hazır değil" } },
    { reply: { zuna_error: "bridge.json okunamadı" }, want: { error: "bridge.json okunamadı" } },
  ];
  for (const c of cases) {
    await t.test(JSON.stringify(c.reply), () => {
      const worker = startWorker();
      const { answers, port } = worker.send({ type: "pick", hint: "Ayşe" });
      assert.deepEqual(port.posted, [{ type: "pick", hint: "Ayşe" }]);
      port.reply(c.reply);
      assert.deepEqual(answers, [c.want]);
      assert.equal(port.disconnects, 1);
    });
  }
});

test("without a reply the timer answers: 8000 ms for a ping, 75000 ms for a pick", async (t) => {
  const cases = [
    { type: "ping", delay: 8000, want: PING_TIMEOUT },
    { type: "pick", delay: 75000, want: T.TOO_LATE },
  ];
  for (const c of cases) {
    await t.test(c.type, () => {
      const worker = startWorker();
      const { answers, port } = worker.send({ type: c.type });
      assert.deepEqual(worker.timers.delays, [c.delay]);
      worker.timers.advance(c.delay - 1);
      assert.deepEqual(answers, []);
      worker.timers.advance(1);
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
    await t.test(String(lastError), () => {
      const worker = startWorker();
      const { answers, port } = worker.send({ type: "pick" });
      worker.disconnect(port, lastError);
      assert.deepEqual(answers, [{ error: want }]);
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

test("a port that cannot be opened answers as an unregistered host", () => {
  const worker = startWorker(() => {
    throw new Error("Error in invocation of runtime.connectNative");
  });
  const { answers } = worker.send({ type: "ping" });
  assert.deepEqual(answers, [{ error: T.NOT_REGISTERED }]);
  assert.equal(worker.timers.pending.size, 0);
});

test("a request that cannot be posted answers at once and closes the port", () => {
  const worker = startWorker(() => new FakePort({ postThrows: true }));
  const { answers, port } = worker.send({ type: "pick", hint: "x" });
  assert.deepEqual(answers, [{ error: POST_FAILED }]);
  assert.equal(port.disconnects, 1);
  assert.equal(worker.timers.pending.size, 0);
  worker.disconnect(port, "Native host has exited.");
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
    await t.test(c.name, () => {
      const worker = startWorker();
      const { port } = worker.send({ type: "pick", hint: c.hint });
      assert.deepEqual(port.posted, [{ type: "pick", hint: c.want }]);
    });
  }
});

test("each request opens its own port", () => {
  const worker = startWorker();
  const one = worker.send({ type: "ping" });
  const two = worker.send({ type: "pick", hint: "" });
  assert.equal(worker.ports.length, 2);
  two.port.reply({ error: "Onaylanmadı." });
  one.port.reply({ ok: true, app: "zarvel" });
  assert.deepEqual(one.answers, [{ ok: true, data: { ok: true, app: "zarvel" } }]);
  assert.deepEqual(two.answers, [{ error: T.REFUSED }]);
});
