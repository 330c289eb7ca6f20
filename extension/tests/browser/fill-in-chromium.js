// One fill request end to end in Debian's chromium (headless, new mode):
// the extension loaded unpacked from the folder the program's set-up
// wrote, a local https copy of the portal's login form, the popup opened
// on it and its button pressed; the operator's answer in the program is a
// real click on the program's window, at the place the program reported.
//
// Usage: node fill-in-chromium.js <settings.json>
// settings: chromium, extension, profile, certificate, key, scenario
// ("fill", "refuse" or "locked"), clickFile, window, shots, expected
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

const TEXTS = {
  fill: "Form dolduruldu — gönder tuşuna SİZ basın.",
  refuse: "Onaylanmadı — zuna penceresinde 60 saniye içinde kayıt seçip onaylayın.",
  locked: "Zuna kilitli — önce Zarvel'nda kilidi açın. Kilidi açıp tekrar deneyin.",
};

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
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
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

async function clickInProgram(label) {
  const at = await until(`the program's "${label}"`, 15000, () => buttonCentre(label));
  const xdotool = (...args) => execFileSync("xdotool", args, { stdio: "inherit" });
  xdotool("windowfocus", "--sync", settings.window);
  xdotool("mousemove", "--window", settings.window, String(at.x), String(at.y));
  xdotool("click", "1");
}

async function main() {
  const posts = [];
  const server = https.createServer(
    { key: fs.readFileSync(settings.key), cert: fs.readFileSync(settings.certificate) },
    (request, response) => {
      if (request.method !== "GET") posts.push(request.url);
      response.setHeader("content-type", "text/html; charset=utf-8");
      response.end(LOGIN_PAGE);
    },
  );
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = server.address().port;

  const args = [
    `--disable-extensions-except=${settings.extension}`,
    `--load-extension=${settings.extension}`,
    `--host-resolver-rules=MAP giris.zarvel.test:443 127.0.0.1:${port}`,
    "--ignore-certificate-errors",
    "--no-first-run",
    "--no-default-browser-check",
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: settings.chromium,
    headless: true,
    userDataDir: settings.profile,
    args,
    protocolTimeout: 30000,
  });
  try {
    const workerTarget = await browser.waitForTarget((t) => t.type() === "service_worker", { timeout: 15000 });
    const worker = await workerTarget.worker();
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width: 900, height: 520 });
    await page.goto(`${PORTAL}/giris`, { waitUntil: "load" });
    await page.bringToFront();
    // The content script runs once the page is idle.
    await new Promise((resolve) => setTimeout(resolve, 300));

    await worker.evaluate(() => chrome.action.openPopup());
    const popupTarget = await browser.waitForTarget((t) => t.url().endsWith("/popup.html"), { timeout: 10000 });
    const popup = await popupTarget.asPage();
    const badge = await until("the popup's badge", 10000, () =>
      popup.$eval("#baglanti", (e) => (e.textContent === "denetleniyor…" ? "" : e.textContent)),
    );
    assert.equal(badge, "zuna bağlı");

    await popup.type("#ipucu", "Örnek");
    await popup.click("#getir");
    if (settings.scenario === "fill") await clickInProgram("Doldur");
    if (settings.scenario === "refuse") await clickInProgram("Vazgeç");
    const status = await until("the popup's status", 20000, () =>
      popup.$eval("#durum", (e) => (e.className === "bekle" || e.hidden ? "" : e.textContent)),
    );
    const look = await popup.$eval("#durum", (e) => e.className);
    await popup.screenshot({ path: path.join(settings.shots, `tarayici-popup-${settings.scenario}.png`) });
    assert.equal(status, TEXTS[settings.scenario]);
    assert.equal(look, settings.scenario === "fill" ? "ok" : "err");

    const fields = await page.evaluate(() => ({
      username: document.getElementById("kullanici").value,
      password: document.getElementById("parola").value,
      submitted: window.gonderildi,
      address: location.href,
    }));
    if (settings.scenario === "fill") {
      assert.equal(fields.username, settings.expected.username);
      assert.equal(fields.password, settings.expected.password);
      await page.screenshot({ path: path.join(settings.shots, "tarayici-portal-dolu.png") });
    } else {
      assert.equal(fields.username, "");
      assert.equal(fields.password, "");
    }
    assert.equal(fields.submitted, false, "the form was submitted");
    assert.equal(fields.address, `${PORTAL}/giris`);
    assert.deepEqual(posts, [], "the page sent the form");
    console.log(`browser fill (${settings.scenario}): ${status}`);
  } finally {
    await browser.close();
    server.close();
  }
}

withTimeout(main(), 50000, "the browser test").catch((error) => {
  console.error(`browser fill (${settings.scenario}): ${error.stack || error}`);
  process.exit(1);
});
