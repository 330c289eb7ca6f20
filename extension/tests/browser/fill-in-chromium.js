// One fill request end to end in Debian's chromium, headful under a window
// manager, so that the focus moves as on a desktop: the extension loaded
// unpacked from the folder the program's set-up wrote, a local https copy
// of the portal's login form, the popup opened on it and its button
// pressed. The program's window comes forward at the request, and the
// operator's answer is a real click on it at the place the program
// reported, which takes the focus from the browser again.
//
// Usage: node fill-in-chromium.js <settings.json>
// settings: chromium, extension, extensionId, profile, certificate, key,
// scenario (a key of SCENARIOS), clickFile, audit, window, shots,
// pidFile (where the browser's process id is written), expected
// {username, password}.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const https = require("node:https");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");

const settings = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const PORTAL = "https://giris.zarvel.test";
const ELSEWHERE = "https://baska.zarvel.test";
const LOGIN_PAGE = `<!doctype html>
<html lang="tr"><head><meta charset="utf-8"><title>GİB giriş</title>
<style>body{font:15px sans-serif;margin:40px}label{display:block;margin:10px 0 4px}
input{width:260px;padding:6px;font:inherit}button{margin-top:14px;padding:6px 18px}</style></head>
<body><h1>İnternet Vergi Dairesi</h1>
<form id="giris" method="post" action="/gonder">
<label for="kullanici">Kullanıcı kodu / TCKN</label><input id="kullanici" name="kullanici" autocomplete="off">
<label for="parola">Parola</label><input id="parola" name="parola" type="password" autocomplete="off">
<br><button type="submit">Giriş yap</button>
</form>
<script>window.gonderildi = false;
document.getElementById("giris").addEventListener("submit", () => { window.gonderildi = true; });</script>
</body></html>`;
const OTHER_PAGE = `<!doctype html><html lang="tr"><head><meta charset="utf-8"><title>Başka site</title></head>
<body><h1>Başka bir site</h1></body></html>`;

const TEXTS = {
  filled: "Form dolduruldu — gönder tuşuna SİZ basın.",
  refused: "Onaylanmadı — zuna penceresinde 60 saniye içinde kayıt seçip onaylayın.",
  locked: "Zuna kilitli — önce Zarvel'nda kilidi açın. Kilidi açıp tekrar deneyin.",
  wrongTab: "GİB sekmesi gerekli — giris.zarvel.test giriş sayfasını açıp yeniden deneyin.",
};
// click: the program's button the operator presses; closePopup: the test
// closes the popup as soon as the program has the request; elsewhere: the
// popup is opened on another site's tab; audit: the events the program
// must have written (a leading "!" for one it must not have written).
const SCENARIOS = {
  fill: { click: "Doldur", outcome: TEXTS.filled, filled: true, audit: ["bridge-req", "bridge-fill"] },
  closed: {
    click: "Doldur",
    closePopup: true,
    outcome: TEXTS.filled,
    filled: true,
    audit: ["bridge-req", "bridge-fill"],
  },
  refuse: { click: "Vazgeç", outcome: TEXTS.refused, audit: ["bridge-req", "bridge-deny", "!bridge-fill"] },
  wrongtab: { elsewhere: true, outcome: TEXTS.wrongTab, audit: ["!bridge-req", "!bridge-deny", "!bridge-fill"] },
  locked: { outcome: TEXTS.locked, audit: ["bridge-deny", "!bridge-req", "!bridge-fill"] },
};
const scenario = SCENARIOS[settings.scenario];
if (!scenario) throw new Error(`unknown scenario ${settings.scenario}`);
// Badge colours as Chrome gives them back: the popup's success and error colours.
const BADGES = { ok: { text: "✓", color: [22, 101, 52, 255] }, err: { text: "!", color: [185, 28, 28, 255] } };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no result within ${ms} ms`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

async function until(what, ms, test) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms`);
    await sleep(100);
  }
}

const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();

function activeWindow() {
  try {
    return xdotool("getactivewindow");
  } catch {
    return "";
  }
}

function auditEvents() {
  let text = "";
  try {
    text = fs.readFileSync(settings.audit, "utf8");
  } catch {
    return [];
  }
  return text
    .split("\n")
    .filter((line) => line.trim() !== "")
    .map((line) => JSON.parse(line).action);
}

// Where the program drew the button, as it reported it: "label x y" lines.
function buttonCentre(label) {
  let text = "";
  try {
    text = fs.readFileSync(settings.clickFile, "utf8");
  } catch {
    return undefined;
  }
  for (const line of text.split("\n")) {
    const [name, x, y] = line.split("\t");
    if (name === label) return { x: Math.round(Number(x)), y: Math.round(Number(y)) };
  }
  return undefined;
}

// The operator's click, on the program's window where it is: never
// brought forward by the test.
async function clickInProgram(label) {
  // A window laid out anew reports more than one place: the one that holds
  // for two looks in a row counts.
  let last;
  const at = await until(`the program's "${label}" at rest`, 15000, async () => {
    const now = buttonCentre(label);
    const same = now && last && now.x === last.x && now.y === last.y;
    last = now;
    if (!same) await sleep(200);
    return same ? now : undefined;
  });
  // The pointer comes to rest on the button before it presses, as a hand's does.
  xdotool("mousemove", "--window", settings.window, String(at.x), String(at.y));
  await sleep(150);
  xdotool("click", "1");
}

// Writes the whole screen, or the part `crop` names ("WxH+X+Y"), enlarged
// `scale` times.
function screenshot(name, crop, scale = 1) {
  const args = ["-window", "root"];
  if (crop) args.push("-crop", crop, "+repage");
  if (scale !== 1) args.push("-filter", "point", "-resize", `${scale * 100}%`);
  execFileSync("import", [...args, path.join(settings.shots, name)]);
}

// The profile starts with the extension pinned to the toolbar, where its
// badge shows.
function prepareProfile() {
  fs.mkdirSync(path.join(settings.profile, "Default"), { recursive: true });
  const preferences = { extensions: { pinned_extensions: [settings.extensionId] } };
  fs.writeFileSync(path.join(settings.profile, "Default", "Preferences"), JSON.stringify(preferences));
}

async function main() {
  const posts = [];
  const server = https.createServer(
    { key: fs.readFileSync(settings.key), cert: fs.readFileSync(settings.certificate) },
    (request, response) => {
      if (request.method !== "GET" || request.url.startsWith("/gonder")) posts.push(`${request.method} ${request.url}`);
      response.setHeader("content-type", "text/html; charset=utf-8");
      response.end(request.headers.host === "baska.zarvel.test" ? OTHER_PAGE : LOGIN_PAGE);
    },
  );
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = server.address().port;

  prepareProfile();
  const args = [
    `--disable-extensions-except=${settings.extension}`,
    `--load-extension=${settings.extension}`,
    `--host-resolver-rules=MAP giris.zarvel.test:443 127.0.0.1:${port}, MAP baska.zarvel.test:443 127.0.0.1:${port}`,
    "--ignore-certificate-errors",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-gpu",
    "--disable-quic",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-position=0,0",
    "--window-size=1000,720",
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: settings.chromium,
    headless: false,
    userDataDir: settings.profile,
    args,
    // The bar that says the browser is remote-controlled would push the page down.
    ignoreDefaultArgs: ["--enable-automation"],
    defaultViewport: null,
    protocolTimeout: 30000,
  });
  fs.writeFileSync(settings.pidFile, String(browser.process().pid));
  try {
    const workerTarget = await browser.waitForTarget((t) => t.type() === "service_worker", { timeout: 15000 });
    const worker = await workerTarget.worker();
    const browserWindow = await until("the browser's window", 15000, () => {
      try {
        return xdotool("search", "--onlyvisible", "--pid", String(browser.process().pid)).split("\n")[0];
      } catch {
        return "";
      }
    });
    // The operator starts in the browser.
    await until("the browser to have the focus", 10000, () => activeWindow() === browserWindow);

    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.goto(`${PORTAL}/giris`, { waitUntil: "load" });
    // The content script answers once the page is idle; an empty fill is
    // refused without touching the page.
    await until("the content script", 10000, () =>
      worker.evaluate(async () => {
        const [tab] = await chrome.tabs.query({ url: "https://giris.zarvel.test/*" });
        try {
          const answer = await chrome.tabs.sendMessage(tab.id, { type: "fill" });
          return Boolean(answer && answer.error);
        } catch {
          return false;
        }
      }),
    );
    let other = null;
    if (scenario.elsewhere) {
      other = await browser.newPage();
      await other.goto(`${ELSEWHERE}/`, { waitUntil: "load" });
      await other.bringToFront();
    }

    await worker.evaluate(() => chrome.action.openPopup());
    const popupTarget = await browser.waitForTarget((t) => t.url().endsWith("/popup.html"), { timeout: 10000 });
    const popup = await popupTarget.asPage();
    const connection = await until("the popup's connection badge", 10000, () =>
      popup.$eval("#baglanti", (e) => (e.textContent === "denetleniyor…" ? "" : e.textContent)),
    );
    assert.equal(connection, "zuna bağlı");
    assert.equal(await worker.evaluate(() => chrome.action.getBadgeText({})), "", "the popup clears the badge");

    await popup.type("#ipucu", "Örnek");
    await popup.click("#getir");
    const asked = Date.now();
    const popupOpen = () => browser.targets().includes(popupTarget);
    if (scenario.closePopup) {
      await until("the program's bridge-req", 10000, () => auditEvents().includes("bridge-req"));
      // Chrome may be closing it itself at the same moment.
      await popup.close().catch(() => {});
      await until("the popup to close", 5000, () => !popupOpen());
    }
    if (!scenario.elsewhere) {
      await until("the program's window to take the focus at the request", 10000, () => activeWindow() === settings.window);
    }
    let popupAtClick = null;
    if (scenario.click) {
      popupAtClick = popupOpen();
      await clickInProgram(scenario.click);
      assert.equal(activeWindow(), settings.window, "the program's window has the focus after the click");
    }

    const badge = await until("the outcome on the extension's action", 20000, () =>
      worker.evaluate(() => chrome.action.getBadgeText({})),
    );
    const seconds = ((Date.now() - asked) / 1000).toFixed(1);
    const title = await worker.evaluate(() => chrome.action.getTitle({}));
    const color = await worker.evaluate(() => chrome.action.getBadgeBackgroundColor({}));
    const want = scenario.outcome === TEXTS.filled ? BADGES.ok : BADGES.err;
    assert.equal(title, scenario.outcome);
    assert.equal(badge, want.text);
    assert.deepEqual(color, want.color);

    // A popup that is still open shows the outcome too.
    let popupSaw = "closed";
    if (popupOpen()) {
      try {
        const status = await until("the popup's status", 3000, () =>
          popup.$eval("#durum", (e) => (e.className === "bekle" || e.hidden ? "" : `${e.className}\t${e.textContent}`)),
        );
        assert.equal(status, `${want === BADGES.ok ? "ok" : "err"}\t${scenario.outcome}`);
        await popup.screenshot({ path: path.join(settings.shots, `tarayici-popup-${settings.scenario}.png`) });
        popupSaw = "open";
      } catch (error) {
        // Chrome may close it at any moment; only a wrong text counts.
        if (error instanceof assert.AssertionError) throw error;
      }
    }

    const fields = await page.evaluate(() => ({
      username: document.getElementById("kullanici").value,
      password: document.getElementById("parola").value,
      submitted: window.gonderildi,
      address: location.href,
    }));
    const expected = scenario.filled ? settings.expected : { username: "", password: "" };
    assert.equal(fields.username, expected.username);
    assert.equal(fields.password, expected.password);
    assert.equal(fields.submitted, false, "the form was submitted");
    assert.equal(fields.address, `${PORTAL}/giris`);

    const events = auditEvents();
    for (const expectation of scenario.audit) {
      const name = expectation.replace(/^!/, "");
      assert.equal(events.includes(name), !expectation.startsWith("!"), `audit ${expectation}: ${events.join(" ")}`);
    }

    // The browser's window as the operator sees it when coming back to it.
    if (!scenario.elsewhere) await page.bringToFront();
    xdotool("windowactivate", "--sync", browserWindow);
    await sleep(500);
    const session = await page.createCDPSession();
    const { windowId } = await session.send("Browser.getWindowForTarget");
    const { bounds } = await session.send("Browser.getWindowBounds", { windowId });
    const frame = `${bounds.width}x${bounds.height}+${bounds.left}+${bounds.top}`;
    if (scenario.filled) screenshot("tarayici-portal-dolu.png", frame);
    // The toolbar's right end, where the extension's icon and its badge stand.
    screenshot(`tarayici-rozet-${settings.scenario}.png`, `260x56+${bounds.left + bounds.width - 260}+${bounds.top + 36}`, 3);
    assert.deepEqual(posts, [], "the page sent the form");
    console.log(
      `browser fill (${settings.scenario}): "${title}" ${badge}; popup at the click ${
        popupAtClick === null ? "-" : popupAtClick ? "open" : "closed"
      }, at the outcome ${popupSaw}; outcome ${seconds} s after the request`,
    );
  } finally {
    await browser.close();
    server.close();
  }
}

withTimeout(main(), 60000, "the browser test").then(
  () => process.exit(0),
  (error) => {
    console.error(`browser fill (${settings.scenario}): ${error.stack || error}`);
    try {
      screenshot(`tarayici-hata-${settings.scenario}.png`);
    } catch {
      // the message above is what counts
    }
    process.exit(1);
  },
);
