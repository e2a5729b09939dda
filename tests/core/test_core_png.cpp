// The PNG writer: a valid signature and chunk layout with correct CRCs, and
// pixels that inflate back to exactly what was given, in either row order.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/png.h"

namespace {

// Decodes the encoder's output with zlib and a small chunk walker, then compares it with the
// source pixels. parse reads lengths and CRCs through be32 and returns the chunks in file order.
// Its checks are non-fatal, so the round-trip test asserts the chunk count before indexing.
u32 be32(const u8* p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | p[3]; }

struct Chunk {
  std::string type;
  std::vector<u8> data;
};

// Splits a PNG into chunks, checking every CRC on the way.
std::vector<Chunk> parse(const std::vector<u8>& png) {
  std::vector<Chunk> chunks;
  const u8 sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_GE(png.size(), 8u);
  EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
  size_t at = 8;
  while (at + 12 <= png.size()) {
    u32 len = be32(&png[at]);
    EXPECT_LE(at + 12 + len, png.size());
    // EXPECT_LE only records a failure, so this break is what keeps a bad length from reading past
    // the buffer.
    if (at + 12 + len > png.size()) break;
    Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
            std::vector<u8>(png.begin() + at + 8, png.begin() + at + 8 + len)};
    // The CRC covers the four type bytes and the data, but not the length field.
    uLong crc = crc32(0L, &png[at + 4], len + 4);
    EXPECT_EQ(be32(&png[at + 8 + len]), crc) << c.type;
    chunks.push_back(c);
    // Length, type and CRC take 12 bytes: IHDR at 8 with 13 data bytes puts the next chunk at 33.
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

TEST(Png, RoundTripsPixelsInBothRowOrders) {
  const u32 w = 7, h = 5;
  std::vector<u8> rgba(w * h * 4);
  // 37 is odd, so these 140 bytes are all different and any swapped row or channel shows.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<u8>(i * 37 + 11);
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp ? "bottom up" : "top down");
    std::vector<Chunk> chunks = parse(encodePngRgba(w, h, rgba.data(), bottomUp));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(be32(&chunks[0].data[0]), w);
    EXPECT_EQ(be32(&chunks[0].data[4]), h);
    EXPECT_EQ(chunks[0].data[8], 8);  // bits per channel
    EXPECT_EQ(chunks[0].data[9], 6);  // RGBA
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    std::vector<u8> raw((w * 4 + 1) * h);
    // uncompress takes the capacity here, 29 * 5 = 145, and overwrites it with the actual length.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (u32 y = 0; y < h; ++y) {
      const u8* row = &raw[(w * 4 + 1) * y];
      EXPECT_EQ(row[0], 0);  // no filter
      u32 src = bottomUp ? h - 1 - y : y;
      EXPECT_TRUE(std::equal(row + 1, row + 1 + w * 4, rgba.begin() + src * w * 4)) << "row " << y;
    }
  }
}

TEST(Png, EmptyImageGivesNothing) {
  u8 px[4] = {};
  EXPECT_TRUE(encodePngRgba(0, 3, px).empty());
  EXPECT_FALSE(writePngRgba("/nonexistent-folder/x.png", 1, 1, px));
}

}  // namespace
