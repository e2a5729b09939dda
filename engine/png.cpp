/*
 * Turns 8-bit RGBA pixels into a complete PNG in memory and can save it to disk. The encoder
 * copies the rows into one buffer, each behind its filter byte, deflates that buffer whole and
 * wraps the result in chunks. An empty vector means failure, and the writer checks for it before
 * it opens the path.
 */
#include "engine/png.h"

#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// Most significant byte first, as PNG stores integers: 900 (0x384) becomes 00 00 03 84.
void put32(std::vector<u8>& out, u32 v) {
  out.push_back(static_cast<u8>(v >> 24));
  out.push_back(static_cast<u8>(v >> 16));
  out.push_back(static_cast<u8>(v >> 8));
  out.push_back(static_cast<u8>(v));
}

void chunk(std::vector<u8>& out, const char type[4], const u8* data, size_t length) {
  put32(out, static_cast<u32>(length));
  // The CRC covers type and data but not the length field, so its range starts here.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (length) out.insert(out.end(), data, data + length);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(length + 4));
  put32(out, static_cast<u32>(crc));
}

}  // namespace

std::vector<u8> encodePngRgba(u32 width, u32 height, const u8* rgba, bool bottomUp) {
  std::vector<u8> out;
  if (width == 0 || height == 0 || !rgba) return out;
  const size_t row = static_cast<size_t>(width) * 4;
  // Filter type 0 (none) on every row: simple, and zlib does the rest.
  std::vector<u8> raw((row + 1) * height);
  for (u32 y = 0; y < height; ++y) {
    // With bottomUp and height 3, output rows 0, 1, 2 come from source rows 2, 1, 0.
    const u8* src = rgba + row * (bottomUp ? height - 1 - y : y);
    u8* dst = raw.data() + (row + 1) * y;
    dst[0] = 0;
    std::memcpy(dst + 1, src, row);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<u8> packed(packedSize);
  // On success packedSize shrinks from the worst-case bound to the real length, so IDAT must use
  // it, not packed.size().
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return out;

  static const u8 signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), signature, signature + 8);
  std::vector<u8> head;
  put32(head, width);
  put32(head, height);
  head.push_back(8);  // bit depth
  head.push_back(6);  // colour type RGBA
  head.push_back(0);  // deflate
  head.push_back(0);  // adaptive filtering
  head.push_back(0);  // no interlace
  chunk(out, "IHDR", head.data(), head.size());
  chunk(out, "IDAT", packed.data(), packedSize);
  chunk(out, "IEND", nullptr, 0);
  return out;
}

bool writePngRgba(const char* path, u32 width, u32 height, const u8* rgba, bool bottomUp) {
  std::vector<u8> png = encodePngRgba(width, height, rgba, bottomUp);
  if (png.empty()) return false;
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose stands first so that it runs even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}
