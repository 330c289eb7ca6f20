#!/usr/bin/env node
// Draws the extension's three icons (16, 48 and 128 px, 8-bit RGBA PNG): a
// dark square with softened corners holding a gold shield outline with a
// keyhole. Run it from anywhere: `node extension/tools/make-icons.js`; it
// rewrites extension/icons/. The picture is the same at every size, drawn
// with 8 × 8 samples per pixel so the small sizes stay smooth.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const SIZES = [16, 48, 128];
const SQUARE = [0x12, 0x16, 0x1d];
const GOLD = [0xb9, 0x8a, 0x2f];
const SAMPLES = 8;

// Shapes in unit coordinates: (0, 0) top left, (1, 1) bottom right.

function insideRoundedSquare(x, y) {
  const r = 0.18;
  const dx = Math.max(r - x, 0, x - (1 - r));
  const dy = Math.max(r - y, 0, y - (1 - r));
  return dx * dx + dy * dy <= r * r;
}

// A shield: straight sides from its top down to `waist`, then two arcs
// meeting in a point at the bottom.
function insideShield(x, y, inset) {
  const left = 0.22 + inset;
  const right = 0.78 - inset;
  const top = 0.16 + inset;
  const waist = 0.5;
  const tip = 0.86 - inset * 1.6;
  if (y < top || y > tip || x < left || x > right) {
    return false;
  }
  // The top edge dips slightly towards the middle.
  const mid = (left + right) / 2;
  const half = (right - left) / 2;
  const u = (x - mid) / half;
  if (y < top + 0.05 * (1 - u * u)) {
    return false;
  }
  if (y <= waist) {
    return true;
  }
  // Below the waist the sides curve in to a point at the tip.
  const t = (y - waist) / (tip - waist);
  return Math.abs(u) <= 1 - t * t;
}

function insideKeyhole(x, y) {
  const cx = 0.5;
  const cy = 0.44;
  const r = 0.075;
  if ((x - cx) ** 2 + (y - cy) ** 2 <= r * r) {
    return true;
  }
  // A slot widening downwards below the round head.
  if (y < cy || y > 0.64) {
    return false;
  }
  const halfWidth = 0.03 + ((y - cy) / (0.64 - cy)) * 0.025;
  return Math.abs(x - cx) <= halfWidth;
}

function colourAt(x, y) {
  if (!insideRoundedSquare(x, y)) {
    return null;
  }
  const outline = insideShield(x, y, 0) && !insideShield(x, y, 0.06);
  return outline || insideKeyhole(x, y) ? GOLD : SQUARE;
}

// Straight RGBA, averaged over the samples of each pixel.
function drawIcon(size) {
  const pixels = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let covered = 0;
      const sum = [0, 0, 0];
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const colour = colourAt((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size);
          if (colour !== null) {
            covered++;
            colour.forEach((c, i) => (sum[i] += c));
          }
        }
      }
      const at = (py * size + px) * 4;
      if (covered > 0) {
        sum.forEach((s, i) => (pixels[at + i] = Math.round(s / covered)));
      }
      pixels[at + 3] = Math.round((covered * 255) / (SAMPLES * SAMPLES));
    }
  }
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// One IDAT, every row with filter type 0.
function encodePng(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    pixels.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  return Buffer.concat([
    PNG_SIGNATURE,
    chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

function main() {
  const folder = path.join(__dirname, "..", "icons");
  fs.mkdirSync(folder, { recursive: true });
  for (const size of SIZES) {
    fs.writeFileSync(path.join(folder, `icon${size}.png`), encodePng(size, drawIcon(size)));
  }
}

module.exports = { SIZES, drawIcon, encodePng, crc32 };

if (require.main === module) {
  main();
}
