// The committed icons: well-formed 8-bit RGBA PNG files holding exactly
// what tools/make-icons.js draws.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const { EXTENSION_DIR } = require("./support/extension.js");
const { SIZES, drawIcon, crc32 } = require("../tools/make-icons.js");

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function readChunks(png) {
  assert.deepEqual(png.subarray(0, 8), SIGNATURE);
  const chunks = [];
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const typeAndData = png.subarray(at + 4, at + 8 + length);
    assert.equal(png.readUInt32BE(at + 8 + length), crc32(typeAndData), "chunk CRC");
    chunks.push({ type: typeAndData.subarray(0, 4).toString("ascii"), data: typeAndData.subarray(4) });
    at += 12 + length;
  }
  return chunks;
}

const DARK = [0x12, 0x16, 0x1d];
const GOLD = [0xb9, 0x8a, 0x2f];
const distance = (pixel, colour) => colour.reduce((sum, c, i) => sum + (pixel[i] - c) ** 2, 0);

function pixelAt(pixels, size, x, y) {
  const at = (y * size + x) * 4;
  return [...pixels.subarray(at, at + 4)];
}

test("the CRC of the PNG chunks is the standard one", () => {
  assert.equal(crc32(Buffer.from("IEND", "ascii")), 0xae426082);
});

for (const size of SIZES) {
  test(`icon${size}.png`, () => {
    const chunks = readChunks(fs.readFileSync(path.join(EXTENSION_DIR, "icons", `icon${size}.png`)));
    assert.deepEqual(
      chunks.map((c) => c.type),
      ["IHDR", "IDAT", "IEND"],
    );
    const header = chunks[0].data;
    assert.deepEqual(
      [header.readUInt32BE(0), header.readUInt32BE(4), ...header.subarray(8)],
      [size, size, 8, 6, 0, 0, 0],
      "size, 8 bits, RGBA, no interlace",
    );

    const rows = zlib.inflateSync(chunks[1].data);
    const stride = size * 4 + 1;
    assert.equal(rows.length, size * stride);
    const pixels = Buffer.alloc(size * size * 4);
    for (let y = 0; y < size; y++) {
      assert.equal(rows[y * stride], 0, "filter type none");
      rows.copy(pixels, y * size * 4, y * stride + 1, (y + 1) * stride);
    }
    assert.ok(pixels.equals(drawIcon(size)), "the generator's picture");

    // Mostly transparent in the softened corner, the dark square near an
    // edge, the keyhole in the middle nearer gold than the square (at 16 px
    // its edges blend into every pixel).
    assert.ok(pixelAt(pixels, size, 0, 0)[3] < 64, "corner");
    assert.deepEqual(pixelAt(pixels, size, Math.floor(size * 0.08), Math.floor(size / 2)), [...DARK, 255]);
    const middle = pixelAt(pixels, size, Math.floor(size / 2), Math.floor(size * 0.52));
    assert.equal(middle[3], 255);
    assert.ok(distance(middle, GOLD) < distance(middle, DARK), `keyhole ${middle}`);
  });
}
