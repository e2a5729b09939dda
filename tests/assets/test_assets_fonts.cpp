// The glyph tables of the three fonts against the fixed layout, and their
// pages: ink inside the boxes, nothing outside, white coverage.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/font_data.h"
#include "assets/texture_data.h"
#include "engine/gfx/texture.h"

namespace {

// Checks the font tables and their texture pages against literal numbers, so a changed layout
// fails here. Table tests compare each glyph box in 256-unit page coordinates; the page test then
// scales those boxes to the texture's real size and reads the pixels. The gap test leans on the
// layout test: it compares only boxes with the same y, which is enough because the permitted rows
// lie further apart than the glyph height.
struct FontCase {
  int index;
  int count;
  int height;
  int texture;
  std::vector<int> rows;
};

// The last row plus the height must stay within 256: 205 + 48 = 253, 211 + 41 = 252 and 129 + 127
// = 256.
const FontCase kFonts[] = {
    {0, 95, 48, 14, {1, 52, 103, 154, 205}},
    {1, 95, 41, 15, {1, 43, 85, 127, 169, 211}},
    {2, 4, 127, 54, {0, 129}},
};

TEST(AssetFonts, TablesFollowTheLayout) {
  for (const FontCase& fc : kFonts) {
    SCOPED_TRACE(fc.index);
    const FontTable& f = gFontTables[fc.index];
    EXPECT_EQ(f.count, fc.count);
    EXPECT_EQ(f.firstCode, 33);
    EXPECT_EQ(f.height, fc.height);
    EXPECT_EQ(f.textureId, fc.texture);
    for (int i = 0; i < f.count; ++i) {
      const FontGlyph& g = f.glyphs[i];
      SCOPED_TRACE(33 + i);
      EXPECT_EQ(g.h, fc.height);
      EXPECT_NE(std::find(fc.rows.begin(), fc.rows.end(), g.y), fc.rows.end()) << "y " << int(g.y);
      EXPECT_GT(g.w, 0);
      EXPECT_LE(g.x + g.w, 256);
      EXPECT_LE(g.y + g.h, 256);
    }
  }
  // These compare addresses, not contents, so the checks below that use the arrays by name cover
  // the same glyphs as the table.
  EXPECT_EQ(gFontTables[0].glyphs, gFont1Glyphs);
  EXPECT_EQ(gFontTables[1].glyphs, gFont2Glyphs);
  EXPECT_EQ(gFontTables[2].glyphs, gIconFontGlyphs);
}

TEST(AssetFonts, LetterBoxesDoNotOverlapAndKeepAGap) {
  for (int font = 0; font < 2; ++font) {
    SCOPED_TRACE(font);
    const FontTable& f = gFontTables[font];
    std::vector<FontGlyph> boxes;
    for (int i = 0; i < f.count; ++i) {
      const FontGlyph& g = f.glyphs[i];
      bool shared = false;
      // Height is left out of the match because the layout test holds it constant within a font.
      for (const FontGlyph& b : boxes) shared = shared || (b.x == g.x && b.y == g.y && b.w == g.w);
      if (!shared) boxes.push_back(g);
    }
    // The second font has 95 glyphs but two reuse another's box, leaving 93.
    EXPECT_EQ(int(boxes.size()), font == 0 ? 95 : 93);
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size(); ++b) {
        if (boxes[a].y != boxes[b].y) continue;
        const FontGlyph& l = boxes[a].x < boxes[b].x ? boxes[a] : boxes[b];
        const FontGlyph& r = boxes[a].x < boxes[b].x ? boxes[b] : boxes[a];
        // At least one empty column must separate neighbours: a box at x 10 with width 20 covers
        // 10 to 29, so the next may start at 31.
        EXPECT_GE(r.x, l.x + l.w + 1) << "boxes at x " << int(l.x) << " and " << int(r.x);
      }
  }
  // Font2 draws "0" with the box of "O" and "l" with that of "I".
  auto same = [](const FontGlyph& a, const FontGlyph& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
  EXPECT_TRUE(same(gFont2Glyphs['0' - 33], gFont2Glyphs['O' - 33]));
  EXPECT_TRUE(same(gFont2Glyphs['l' - 33], gFont2Glyphs['I' - 33]));
  EXPECT_FALSE(same(gFont1Glyphs['0' - 33], gFont1Glyphs['O' - 33]));
}

TEST(AssetFonts, IconQuadrantsAreFixed) {
  const int q[4][2] = {{0, 0}, {129, 0}, {0, 129}, {129, 129}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gIconFontGlyphs[i].x, q[i][0]);
    EXPECT_EQ(gIconFontGlyphs[i].y, q[i][1]);
    EXPECT_EQ(gIconFontGlyphs[i].w, 127);
    EXPECT_EQ(gIconFontGlyphs[i].h, 127);
  }
}

// Every printable glyph has ink inside its box; the page is empty outside
// the boxes, and its texels are white coverage (RGB = A).
TEST(AssetFonts, PagesHoldInkOnlyInsideTheBoxes) {
  for (int font = 0; font < 2; ++font) {
    SCOPED_TRACE(font);
    const FontTable& f = gFontTables[font];
    TextureImageInfo page;
    readTextureImage(gTextureImages[f.textureId], &page);
    // A 512-wide page gives scale 2, so a box at x 10 starts at texel 20.
    const int scale = page.width / 256;
    std::vector<u8> inBox(size_t(page.width) * page.height, 0);
    for (int i = 0; i < f.count; ++i) {
      const FontGlyph& g = f.glyphs[i];
      int ink = 0;
      for (int y = g.y * scale; y < (g.y + g.h) * scale; ++y)
        for (int x = g.x * scale; x < (g.x + g.w) * scale; ++x) {
          // Marked even where the texel is blank, since the stray count below concerns only texels
          // outside every box.
          inBox[size_t(y) * page.width + x] = 1;
          ink = std::max(ink, int(page.pixels[(size_t(y) * page.width + x) * 4 + 3]));
        }
      EXPECT_GT(ink, 128) << "code " << 33 + i;
    }
    int stray = 0, notWhite = 0;
    for (int i = 0; i < page.width * page.height; ++i) {
      const u8* p = page.pixels + size_t(i) * 4;
      if (!inBox[i] && p[3] != 0) ++stray;
      // A fully transparent texel must therefore be black as well.
      if (p[0] != p[3] || p[1] != p[3] || p[2] != p[3]) ++notWhite;
    }
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(notWhite, 0);
  }
}

}  // namespace
