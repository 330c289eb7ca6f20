// Writes the program's icon file for the Windows resources: the window's
// shield drawn at 16, 32, 48 and 256 pixels. The small ones are stored as
// bitmaps, the 256-pixel one as PNG, as the Windows shell expects.
// Usage: write_icon OUTPUT.ico
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "shell/window_icon.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, low byte first, and drops the rest: 0x0120 becomes 20 01. put32
// relies on this for its two halves, so the icon directory and bitmap headers come out
// little-endian.
void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// PNG stores its numbers high byte first, the reverse of the icon and bitmap fields, so chunk
// lengths, checksums and dimensions go through here and not through put32.
void put32_big(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A 32-bit bitmap with its alpha, bottom row first, and the all-clear AND
// mask that the format still requires.
Bytes bitmap_image(int size, const Bytes& rgba) {
  Bytes out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(size));
  put32(out, static_cast<std::uint32_t>(size * 2));  // colour and mask together
  put16(out, 1);
  put16(out, 32);
  // The remaining header fields: no compression, and zero for image size, resolution and palette
  // counts. These 24 bytes complete the 40 announced in the first field.
  for (int i = 0; i < 6; ++i) put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // The input pixels are RGBA, while a bitmap stores blue first.
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  // Mask rows hold one bit per pixel and are padded to four bytes: 16 pixels take 4 bytes, 48
  // pixels take (79 / 32) * 4 = 8.
  const int mask_row = ((size + 31) / 32) * 4;
  out.insert(out.end(), static_cast<std::size_t>(mask_row * size), 0);
  return out;
}

// The length counts the data alone, but the checksum covers the type and the data, so both are
// gathered in one buffer first. The type must have at least four characters.
void png_chunk(Bytes& out, const char* type, const Bytes& data) {
  put32_big(out, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32_big(out, static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Returns an empty vector when zlib fails, which main takes as an error.
Bytes png_image(int size, const Bytes& rgba) {
  Bytes raw;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y) * size * 4,
               rgba.begin() + static_cast<std::ptrdiff_t>(y + 1) * size * 4);
  }
  // compressBound gives the worst case for the buffer. compress2 then overwrites packed_size with
  // the real length, and the resize below cuts off the unused tail.
  uLongf packed_size = ::compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packed_size);
  if (::compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  packed.resize(packed_size);
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put32_big(header, static_cast<std::uint32_t>(size));
  put32_big(header, static_cast<std::uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  png_chunk(out, "IHDR", header);
  png_chunk(out, "IDAT", packed);
  png_chunk(out, "IEND", {});
  return out;
}

}  // namespace

// Exits with 2 for wrong usage and 1 when an image or the file could not be made. The whole icon
// is built in memory before the output is opened, so a failed image leaves an existing file
// untouched.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon OUTPUT.ico\n");
    return 2;
  }
  const int sizes[] = {16, 32, 48, 256};
  std::vector<Bytes> images;
  for (int size : sizes) {
    const Bytes rgba = zuna::desktop::draw_shield_icon(size);
    images.push_back(size == 256 ? png_image(size, rgba) : bitmap_image(size, rgba));
    if (images.back().empty()) return 1;
  }
  Bytes out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, static_cast<std::uint32_t>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image: 6 + 16 * 4 = 70.
  // The 16-pixel bitmap takes 40 + 1024 + 64 = 1128 bytes, so the second image starts at 1198.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));  // 0 stands for 256
    out.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));
    out.push_back(0);
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  // The images must follow in the order of their entries, or the offsets above point to the wrong
  // data.
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  // Tested after close, so that a failed open, write or final flush is noticed here.
  if (!file) {
    std::fprintf(stderr, "write_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
