// manifest.json as Chrome reads it, with the tests' portal origin.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");

const { TEST_ORIGIN, source } = require("./support/extension.js");

test("the manifest holds exactly its keys, in order, written with two-space indentation", () => {
  const text = source("manifest.json");
  const manifest = JSON.parse(text);
  assert.equal(text, JSON.stringify(manifest, null, 2) + "\n");
  assert.match(manifest.key, /^[A-Za-z0-9+/]{122}==$/);
  assert.deepEqual(Object.entries(manifest), [
    ["manifest_version", 3],
    ["name", "Zarvel — GİB Doldurucu"],
    ["version", "1.0.0"],
    [
      "description",
      "Zarvel masaüstü uygulamasından onaylı GİB giriş bilgisi doldurur. Anahtar tutmaz, otomatik gönderim yapmaz.",
    ],
    ["key", manifest.key],
    ["permissions", ["nativeMessaging", "activeTab"]],
    ["host_permissions", [`${TEST_ORIGIN}/*`]],
    ["background", { service_worker: "background.js" }],
    ["content_scripts", [{ matches: [`${TEST_ORIGIN}/*`], js: ["lib.js", "content.js"], run_at: "document_idle" }]],
    [
      "action",
      {
        default_popup: "popup.html",
        default_title: "Zarvel — GİB doldur",
        default_icon: { 16: "icons/icon16.png", 48: "icons/icon48.png" },
      },
    ],
    ["icons", { 16: "icons/icon16.png", 48: "icons/icon48.png", 128: "icons/icon128.png" }],
  ]);
  assert.deepEqual(Object.keys(manifest.action), ["default_popup", "default_title", "default_icon"]);
  assert.deepEqual(Object.keys(manifest.content_scripts[0]), ["matches", "js", "run_at"]);
});
