// The extension's sources as the program writes them, with the tests' own
// portal origin in place of the build's.
"use strict";

const fs = require("node:fs");
const path = require("node:path");

const EXTENSION_DIR = path.join(__dirname, "..", "..");
const TEST_ORIGIN = "https://giris.zarvel.test";
const TEST_HOST = "giris.zarvel.test";

function source(name) {
  return fs
    .readFileSync(path.join(EXTENSION_DIR, name), "utf8")
    .replaceAll("@ZARVEL_PORTAL_ORIGIN@", TEST_ORIGIN)
    .replaceAll("@ZARVEL_PORTAL_HOST@", TEST_HOST);
}

// Objects made inside another realm (node:vm, jsdom) carry that realm's
// prototypes; compare their JSON form.
function plain(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

// Lets pending promise callbacks and their follow-ups run.
async function settle() {
  for (let i = 0; i < 10; i++) {
    await new Promise((resolve) => setImmediate(resolve));
  }
}

// A Chrome event: listeners added by the code under test, fired by the test.
function fakeEvent() {
  const listeners = [];
  return {
    listeners,
    addListener(listener) {
      listeners.push(listener);
    },
  };
}

module.exports = { EXTENSION_DIR, TEST_ORIGIN, TEST_HOST, source, plain, settle, fakeEvent };
